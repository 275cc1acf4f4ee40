"use client";

import { useEffect } from "react";
import { useQuery } from "@tanstack/react-query";
import { getPortalToken } from "@/lib/api/portal";
import { portalBrandingApi } from "@/lib/api/portal-branding";
import { brandingView } from "@/lib/portal/branding";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { PortalLoginForm } from "./PortalLoginForm";

/** /p/{slug}: a company's own entry to the client portal. */
export function BrandedPortalLoginPage() {
  const slug = usePathSegment(1);
  useEffect(() => {
    if (getPortalToken()) window.location.replace("/portal");
  }, []);
  const branding = useQuery({
    queryKey: ["portal-branding", slug],
    queryFn: () => portalBrandingApi.getBranding(slug),
    enabled: slug !== "" && slug !== "_",
    retry: false,
    staleTime: 300_000,
  });

  if (branding.isLoading) return <p className="px-4 py-16 text-center text-sm text-slate-500">Se încarcă…</p>;
  if (branding.isError || !branding.data) {
    return (
      <main className="flex min-h-screen items-center justify-center bg-slate-50 px-4 text-center">
        <div>
          <h1 className="text-xl font-semibold text-slate-900">Portal inexistent</h1>
          <p className="text-sm text-slate-600">Adresa accesată nu corespunde niciunui portal activ.</p>
        </div>
      </main>
    );
  }
  const b = branding.data;
  const view = brandingView(b);
  const logo = b.has_logo ? (
    // eslint-disable-next-line @next/next/no-img-element
    <img src={portalBrandingApi.logoUrl(slug)} alt={view.name} className="mx-auto h-14 w-auto" />
  ) : (
    <span aria-hidden className="mx-auto flex h-14 w-14 items-center justify-center rounded-xl text-2xl font-bold text-white" style={{ backgroundColor: view.color }}>
      {view.initial}
    </span>
  );

  return (
    <main className="flex min-h-screen items-center justify-center px-4" style={{ background: view.background }}>
      <div className="w-full max-w-sm space-y-5 rounded-2xl border border-slate-200 bg-white p-6 shadow-sm">
        <div className="space-y-2 text-center">
          {logo}
          <h1 className="text-xl font-semibold" style={{ color: view.color }}>
            {view.name}
          </h1>
          {b.enabled ? <p className="text-sm text-slate-600">{view.welcome}</p> : null}
        </div>
        {b.enabled ? (
          <PortalLoginForm brandColor={view.color} busyText="Se autentifică…" />
        ) : (
          <p role="status" className="text-center text-sm text-slate-700">
            Portalul clienți este momentan indisponibil. Vă rugăm contactați furnizorul.
          </p>
        )}
      </div>
    </main>
  );
}
