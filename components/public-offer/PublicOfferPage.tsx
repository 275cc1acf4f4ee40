"use client";

import { useEffect, useRef, useState } from "react";
import dynamic from "next/dynamic";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Download, Eye, FileSignature, PenLine, ShieldCheck, Upload } from "lucide-react";
import { toast } from "sonner";
import { primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { OfferPreview } from "@/components/offers/OfferPreview";
import { errorText } from "@/lib/api/error-text";
import { publicOffersApi } from "@/lib/api/public-offers";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { money2 } from "@/lib/offers/offer-totals";
import { isOfferClosed, publicOfferStatusLabel, safeLogo, signingRedirect, type SigningMethod } from "@/lib/offers/public-offer";
import { getPortalToken } from "@/lib/api/portal";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import type { SignaturePadHandle } from "./SignaturePadField";

// The signature library comes with the on-screen method, the first time it is shown.
const SignaturePadField = dynamic(() => import("./SignaturePadField").then((m) => m.SignaturePadField), {
  ssr: false,
  loading: () => <div className="h-44 animate-pulse rounded-lg border-2 border-dashed border-slate-200" />,
});

const METHODS: { key: SigningMethod; label: string; icon: typeof ShieldCheck; badge?: string }[] = [
  { key: "browser_cert", label: "Cu cert digital", icon: ShieldCheck, badge: "Instant" },
  { key: "upload_pdf", label: "Încarc PDF semnat", icon: Upload },
  { key: "manual", label: "Pe ecran (simplă)", icon: PenLine },
];

const SIGNED = "Mulțumim! Oferta a fost acceptată și semnată.";
const SIGN_FAILED = "Semnarea a eșuat.";

function Box({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <div className="rounded-xl border border-slate-200 bg-white p-4">
      <p className="text-xs font-semibold uppercase text-slate-500">{title}</p>
      <div className="mt-1 text-sm text-slate-900">{children}</div>
    </div>
  );
}

function Steps({ items }: { items: string[] }) {
  return (
    <ol className="list-decimal space-y-1 pl-5 text-sm text-slate-700">
      {items.map((s) => (
        <li key={s}>{s}</li>
      ))}
    </ol>
  );
}

export function PublicOfferPage() {
  const token = usePathSegment(1);
  const queryClient = useQueryClient();
  const [previewOpen, setPreviewOpen] = useState(false);
  const [signing, setSigning] = useState(false);
  const [method, setMethod] = useState<SigningMethod>("browser_cert");
  const [busy, setBusy] = useState(false);
  const [signedFile, setSignedFile] = useState<File | null>(null);
  const [hasPortal, setHasPortal] = useState(true);
  const pad = useRef<SignaturePadHandle>(null);

  useEffect(() => setHasPortal(Boolean(getPortalToken())), []);

  const offer = useQuery({
    queryKey: ["public-offer", token],
    queryFn: () => publicOffersApi.view(token),
    enabled: token !== "" && token !== "_",
    retry: false,
  });
  const preview = useQuery({
    queryKey: ["public-offer-preview", token],
    queryFn: () => publicOffersApi.preview(token),
    enabled: previewOpen,
    retry: false,
    staleTime: 60_000,
  });

  const refetch = () => {
    void queryClient.invalidateQueries({ queryKey: ["public-offer", token] });
    void queryClient.invalidateQueries({ queryKey: ["public-offer-preview", token] });
  };

  const run = async (write: () => Promise<unknown>) => {
    setBusy(true);
    try {
      await write();
      toast.success(SIGNED);
      setSigning(false);
      refetch();
    } catch (error) {
      toast.error(errorText(error, SIGN_FAILED));
    } finally {
      setBusy(false);
    }
  };

  if (offer.isError) {
    return (
      <main className="mx-auto max-w-xl px-4 py-16 text-center">
        <p role="alert" className="text-sm text-red-700">
          Link invalid sau expirat. Cere o nouă invitație de la firma emitentă.
        </p>
      </main>
    );
  }
  if (!offer.data) return <p className="px-4 py-16 text-center text-sm text-slate-500">Se încarcă oferta…</p>;
  const o = offer.data;
  const closed = isOfferClosed(o.status);

  const refuse = async () => {
    if (!(await confirmDialog("Confirmi refuzul ofertei?", { danger: true }))) return;
    try {
      await publicOffersApi.action(token, "reject");
      toast.success("Oferta a fost refuzată.");
      refetch();
    } catch (error) {
      toast.error(errorText(error, "Acțiune eșuată."));
    }
  };

  const signWithCertificate = async () => {
    setBusy(true);
    try {
      const answer = await publicOffersApi.adesStart(token);
      const url = signingRedirect(answer?.redirect_url);
      if (!url) throw new Error("no redirect");
      window.location.assign(url);
    } catch (error) {
      toast.error(errorText(error, SIGN_FAILED));
      setBusy(false);
    }
  };

  const sendSignedPdf = () => {
    if (!signedFile) return void toast.error("Selectează PDF-ul semnat.");
    void run(() => publicOffersApi.uploadSigned(token, signedFile, "pkcs7_pades"));
  };

  const applyDrawing = async () => {
    if (!pad.current || pad.current.isEmpty()) return void toast.error("Desenează semnătura.");
    const png = await pad.current.toPng();
    if (!png) return void toast.error(SIGN_FAILED);
    void run(() => publicOffersApi.signAccept(token, png, o.client_name ?? ""));
  };

  return (
    <main className="mx-auto max-w-4xl space-y-5 px-4 py-8">
      <header className="flex flex-wrap items-start justify-between gap-4">
        <div className="flex items-start gap-4">
          {/* eslint-disable-next-line @next/next/no-img-element */}
          <img src={safeLogo(o.logo_data_uri) ?? "/lomlogo.svg"} alt={o.company_name ?? "LOM"} className="h-12 w-auto max-w-[10rem] object-contain" />
          <div>
            <h1 className="text-2xl font-semibold text-slate-900">{o.title || `Oferta ${o.number}`}</h1>
            {o.subtitle ? <p className="text-slate-600">{o.subtitle}</p> : null}
            <p className="mt-1 text-sm text-slate-500">
              {o.number} • emisă {formatRoDate(o.issue_date)}
              {o.valid_until ? ` • valabilă până ${formatRoDate(o.valid_until)}` : ""}
            </p>
          </div>
        </div>
        <div className="flex flex-col items-end gap-2">
          <span data-testid="public-offer-status" className="rounded-full bg-slate-100 px-3 py-1 text-xs font-semibold text-slate-800">
            {publicOfferStatusLabel(o.status)}
          </span>
          {!hasPortal ? (
            <a href={`/portal/login?next=${encodeURIComponent("/portal/oferte")}`} className="text-xs font-medium text-indigo-700 hover:underline">
              Login client
            </a>
          ) : null}
        </div>
      </header>

      <div className="grid gap-3 sm:grid-cols-3">
        <Box title="Furnizor">{o.company_name}</Box>
        <Box title="Beneficiar (tu)">{o.client_name}</Box>
        <Box title="Total ofertă">
          <span className="text-lg font-semibold">{money2(o.total, o.currency ?? "")}</span>
        </Box>
      </div>

      <div className="flex flex-wrap gap-2">
        <button type="button" onClick={() => setPreviewOpen((v) => !v)} aria-expanded={previewOpen} className={secondaryButton}>
          <Eye className="h-4 w-4" aria-hidden /> Vezi oferta
        </button>
        <a href={publicOffersApi.downloadUrl(token)} target="_blank" rel="noopener noreferrer" className={secondaryButton}>
          <Download className="h-4 w-4" aria-hidden /> Descarcă PDF
        </a>
        {!closed ? (
          <>
            <button type="button" onClick={() => setSigning((v) => !v)} aria-expanded={signing} className={primaryButton}>
              <FileSignature className="h-4 w-4" aria-hidden /> Acceptă și semnează
            </button>
            <button type="button" onClick={() => void refuse()} className="inline-flex items-center rounded-md border border-red-300 bg-white px-3.5 py-2 text-sm font-medium text-red-700 hover:bg-red-50">
              Refuză
            </button>
          </>
        ) : null}
      </div>

      {previewOpen ? (
        <section aria-label={`Preview — Oferta ${o.number}`} className="rounded-xl border border-slate-200 bg-white p-3">
          <h2 className="mb-2 text-sm font-semibold text-slate-800">Preview — Oferta {o.number}</h2>
          {preview.isError ? (
            <p role="alert" className="text-sm text-red-700">
              Nu am putut încărca preview-ul. Încearcă să descarci PDF-ul direct.
            </p>
          ) : preview.data === undefined ? (
            <p className="text-sm text-slate-500">Se încarcă preview-ul…</p>
          ) : (
            <OfferPreview html={preview.data} title={`Preview — Oferta ${o.number}`} />
          )}
        </section>
      ) : null}

      {signing && !closed ? (
        <section aria-label="Semnare" className="space-y-4 rounded-xl border border-slate-200 bg-white p-4">
          <div role="radiogroup" aria-label="Metodă de semnare" className="grid gap-2 sm:grid-cols-3">
            {METHODS.map((m) => (
              <button
                key={m.key}
                type="button"
                role="radio"
                aria-checked={method === m.key}
                onClick={() => setMethod(m.key)}
                className={`flex items-center gap-2 rounded-lg border px-3 py-2 text-left text-sm ${method === m.key ? "border-slate-900 bg-slate-50" : "border-slate-200 hover:bg-slate-50"}`}
              >
                <m.icon className="h-4 w-4" aria-hidden />
                <span>{m.label}</span>
                {m.badge ? <span className="ml-auto rounded bg-emerald-100 px-1.5 text-xs font-medium text-emerald-800">{m.badge}</span> : null}
              </button>
            ))}
          </div>

          {method === "browser_cert" ? (
            <div className="space-y-3">
              <h3 className="font-semibold text-slate-900">Semnătură PAdES cu certificatul tău digital</h3>
              <Steps
                items={[
                  "Conectează token-ul USB cu certificatul calificat (emis prin SPV-ul ANAF sau de un furnizor român de certificate) ori folosește un certificat instalat în browser.",
                  "Apasă butonul de mai jos.",
                  "Alege certificatul și introdu PIN-ul.",
                  "Oferta este acceptată și semnată imediat.",
                ]}
              />
              <button type="button" disabled={busy} onClick={() => void signWithCertificate()} className={primaryButton}>
                Semnează cu cert digital
              </button>
              <p className="text-xs text-slate-500">Notă: dacă nu ai certificat digital, folosește PDF semnat extern sau semnătură pe ecran.</p>
            </div>
          ) : method === "upload_pdf" ? (
            <div className="space-y-3">
              <Steps
                items={[
                  "Descarcă PDF-ul ofertei.",
                  "Deschide-l într-o aplicație de semnare: Adobe Acrobat Reader, certSIGN Sign sau DigiSign Sign.",
                  "Aplică semnătura digitală.",
                  "Salvează fișierul și încarcă-l aici.",
                ]}
              />
              <label className="block text-sm">
                <span className="mb-1 block text-xs font-medium text-slate-600">Încarcă PDF semnat de tine</span>
                <input type="file" accept=".pdf" onChange={(e) => setSignedFile(e.target.files?.[0] ?? null)} />
              </label>
              <button type="button" disabled={busy} onClick={sendSignedPdf} className={primaryButton}>
                Trimite semnat
              </button>
            </div>
          ) : (
            <div className="space-y-3">
              <p className="text-sm text-slate-700">Desenează semnătura ta mai jos. Va fi salvată ca semnătură electronică simplă.</p>
              <SignaturePadField handle={pad} />
              <div className="flex flex-wrap gap-2">
                <button type="button" onClick={() => pad.current?.clear()} className={secondaryButton}>
                  Șterge
                </button>
                <button type="button" disabled={busy} onClick={() => void applyDrawing()} className={primaryButton}>
                  Aplică semnătura
                </button>
              </div>
            </div>
          )}
          <button type="button" onClick={() => setSigning(false)} className="text-sm text-slate-600 hover:underline">
            Anulează
          </button>
        </section>
      ) : null}
    </main>
  );
}
