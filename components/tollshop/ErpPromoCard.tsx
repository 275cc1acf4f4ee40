import { ERP_SITE_URL } from "@/lib/vignette/seo";

export function ErpPromoCard({ kicker, title, body, cta }: { kicker: string; title: string; body: string; cta: string }) {
  return (
    <aside className="rounded-2xl bg-slate-900 p-5 text-white">
      <p className="text-xs uppercase tracking-wide text-indigo-300">{kicker}</p>
      <p className="mt-1 text-lg font-semibold">{title}</p>
      <p className="mt-1 text-sm text-slate-300">{body}</p>
      <a href={ERP_SITE_URL} className="mt-3 inline-block rounded-lg bg-white px-3 py-1.5 text-sm font-semibold text-slate-900">
        {cta}
      </a>
    </aside>
  );
}
