"use client";

import { builtFileName } from "@/lib/documents/file-name";
import { useEffect, useMemo, useState } from "react";
import Link from "next/link";
import { useQueryClient } from "@tanstack/react-query";
import { ArrowLeft, Check, ImageIcon, Loader2, X } from "lucide-react";
import { toast } from "sonner";
import { Switch } from "@/components/documents/Switch";
import { companiesApi } from "@/lib/api/companies";
import { saveBlob } from "@/lib/api/downloads";
import { portalBrandingApi } from "@/lib/api/portal-branding";
import { companySettingsQueryKey, defaultBrandingSettings, type BrandingSettings } from "@/lib/api/settings";
import { openExternalUrl } from "@/lib/desktop/services";
import { MAX_LOGO_BYTES } from "@/lib/sales/invoicing-settings";
import { canSavePortal, portalLink, previewInitial, sanitizeSlug } from "@/lib/settings/portal";
import { publicOrigin } from "@/lib/ui/public-origin";
import { useCompanySettings } from "../use-company-settings";
import { SettingsSection } from "../SettingsSection";
import { dataUrlBlob, usePortalQr } from "./PortalQr";
import { useSlugCheck } from "./use-slug-check";
import { ReadFailure, gateReads } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";
import { isQueuedAnswer } from "@/lib/offline/queued-write";
import { useReadForm } from "@/lib/ui/use-read-form";


const input = "w-full rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none";
const button =
  "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-50";

/** "/setari/portal-clienti": the portal's address, link, QR code and look. */
export function ClientPortalSettingsPage() {
  const settings = useCompanySettings();
  const queryClient = useQueryClient();
  const [form, setForm] = useReadForm(settings.data, (data) => ({
    enabled: data?.portal?.enabled ?? true,
    slug: data?.portal?.portal_slug ?? "",
    displayName: data?.portal?.display_name ?? "",
    welcome: data?.portal?.welcome_message ?? "",
    branding: { ...defaultBrandingSettings, ...data?.branding } as Required<BrandingSettings>,
  }));
  const { enabled, slug, displayName, welcome, branding } = form;
  const field =
    <K extends keyof typeof form>(key: K) =>
    (value: (typeof form)[K]) =>
      setForm((f) => ({ ...f, [key]: value }));
  const [setEnabled, setSlug, setDisplayName, setWelcome] = [field("enabled"), field("slug"), field("displayName"), field("welcome")];
  const setBranding = (change: (b: Required<BrandingSettings>) => Required<BrandingSettings>) => setForm((f) => ({ ...f, branding: change(f.branding) }));
  const [logoFile, setLogoFile] = useState<File | null>(null);
  const { saving, runSave } = useSaveAction();
  const [copied, setCopied] = useState(false);
  const [origin, setOrigin] = useState("");

  const storedSlug = settings.data?.portal?.portal_slug ?? "";
  const storedLogo = settings.data?.branding?.logo_path ?? "";
  const [check, forgetCheck, checkAgain] = useSlugCheck(slug, storedSlug);
  const link = portalLink(origin, storedSlug);
  const qr = usePortalQr(link);

  useEffect(() => setOrigin(publicOrigin()), []);

  const chosenPreview = useMemo(() => (logoFile ? URL.createObjectURL(logoFile) : null), [logoFile]);
  useEffect(() => () => void (chosenPreview && URL.revokeObjectURL(chosenPreview)), [chosenPreview]);
  const logoPreview = chosenPreview ?? (storedSlug && storedLogo ? portalBrandingApi.logoUrl(storedSlug) : null);

  const heading = (
    <div className="space-y-1">
      <Link href="/setari" className="inline-flex items-center gap-1 text-sm text-slate-600 hover:text-slate-900">
        <ArrowLeft className="h-4 w-4" aria-hidden /> Setări
      </Link>
      <h1 className="text-2xl font-semibold text-slate-900">Portal clienți</h1>
      <p className="text-sm text-slate-600">Gestionează zona publică și de clienți: link, logo, culori, mesaje.</p>
    </div>
  );
  // Without the stored portal settings the form would save its defaults over them.
  const unread = gateReads([settings], {
    loading: (
      <div className="flex justify-center py-10" role="status" aria-label="Se încarcă">
        <Loader2 className="h-6 w-6 animate-spin text-slate-400" aria-hidden />
      </div>
    ),
  });
  if (unread) {
    return (
      <div className="space-y-4">
        <header>{heading}</header>
        {unread}
      </div>
    );
  }

  const copy = async () => {
    if (!link) return;
    try {
      await navigator.clipboard.writeText(link);
      setCopied(true);
      setTimeout(() => setCopied(false), 1500);
    } catch {
      toast.error("Nu am putut copia link-ul.");
    }
  };

  const chooseLogo = (file: File | undefined) => {
    if (!file) return;
    if (file.size > MAX_LOGO_BYTES) {
      toast.error("Logo prea mare (max 2MB).");
      return;
    }
    setLogoFile(file);
  };

  const save = () =>
    runSave(async (done) => {
      let nextBranding = branding;
      if (logoFile) {
        const uploaded = await companiesApi.uploadLogo(logoFile);
        nextBranding = { ...branding, logo_path: uploaded?.logo_path ?? branding.logo_path };
      }
      const answer = await companiesApi.updateSettings({
        portal: { enabled, portal_slug: slug.trim(), display_name: displayName, welcome_message: welcome },
        branding: nextBranding,
      });
      done("Setările portalului au fost salvate.");
      setLogoFile(null);
      forgetCheck();
      // A queued write answers only its own two sections: the stored settings stay as they were read.
      if (answer && !isQueuedAnswer(answer)) queryClient.setQueryData(companySettingsQueryKey, answer);
      await queryClient.invalidateQueries({ queryKey: companySettingsQueryKey });
    }, "Salvare eșuată.");

  const color = branding.brand_color || defaultBrandingSettings.brand_color;
  const shownName = displayName.trim() || "(numele firmei)";
  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-start justify-between gap-3">
        {heading}
        <div className="w-40">
          <Switch label={enabled ? "Activat" : "Dezactivat"} checked={enabled} onChange={setEnabled} />
        </div>
      </header>
      {!enabled ? (
        <p className="rounded-lg bg-amber-50 px-3 py-2 text-sm text-amber-800">Portalul este dezactivat — clienții nu se vor putea autentifica până nu îl reactivezi.</p>
      ) : null}

      <SettingsSection title="Link public" description="Adresa pe care o dai clienților pentru a accesa portalul.">
        <div className="space-y-2 py-3">
          {link ? (
            <div className="flex flex-wrap items-start gap-4">
              <div className="min-w-0 flex-1 space-y-2">
                <code className="block break-all rounded bg-slate-100 px-2 py-1 text-sm" data-testid="portal-link">
                  {link}
                </code>
                <div className="flex flex-wrap gap-2">
                  <button type="button" className={button} onClick={() => void copy()}>
                    {copied ? "Copiat" : "Copiază"}
                  </button>
                  <button type="button" className={button} onClick={() => void openExternalUrl(link)}>
                    Deschide
                  </button>
                  {qr ? (
                    <button type="button" className={button} onClick={() => saveBlob(dataUrlBlob(qr), builtFileName`portal-${storedSlug}.png`)}>
                      Descarcă QR
                    </button>
                  ) : null}
                </div>
                {slug.trim() !== storedSlug ? <p className="text-xs text-amber-700">Ai modificat slug-ul — salvează pentru a activa noul link.</p> : null}
              </div>
              {qr ? <img src={qr} alt="Cod QR portal" width={240} height={240} className="h-32 w-32 rounded border border-slate-200" /> : null}
            </div>
          ) : (
            <p className="text-sm text-slate-600">Setează un slug mai jos și salvează pentru a genera link-ul public.</p>
          )}
        </div>
      </SettingsSection>

      <SettingsSection title="Adresă portal (slug)" description="Identificatorul firmei în link. Doar litere mici, cifre și cratimă.">
        <div className="space-y-2 py-3">
          <div className="flex items-center gap-1">
            <span className="shrink-0 text-sm text-slate-500">{`${origin}/p/`}</span>
            <input aria-label="Slug portal" className={input} placeholder="firma-mea" value={slug} onChange={(e) => setSlug(sanitizeSlug(e.target.value))} />
            <span className="w-6 shrink-0" aria-live="polite">
              {check.state === "checking" ? <Loader2 className="h-4 w-4 animate-spin text-slate-400" aria-label="Se verifică" /> : null}
              {check.state === "done" && check.available ? <Check className="h-4 w-4 text-emerald-600" aria-hidden /> : null}
              {check.state === "done" && !check.available ? <X className="h-4 w-4 text-red-600" aria-hidden /> : null}
            </span>
          </div>
          {check.state === "done" ? <p className={`text-sm ${check.available ? "text-emerald-700" : "text-red-700"}`}>{check.available ? "Disponibil." : check.reason}</p> : null}
          {check.state === "failed" ? <ReadFailure error={check.error} onRetry={checkAgain} /> : null}
          <p className="text-xs text-slate-500">
            Adresa are forma /p/&lt;slug&gt;. Un subdomeniu dedicat al platformei necesită configurare DNS și poate fi activat ulterior, cu același slug.
          </p>
        </div>
      </SettingsSection>

      <SettingsSection title="Identitate vizuală" description="Logo și culoare afișate pe portal și paginile publice.">
        <div className="grid grid-cols-1 gap-4 py-3 md:grid-cols-2">
          <div className="flex items-start gap-3">
            <div className="flex h-20 w-20 shrink-0 items-center justify-center overflow-hidden rounded-lg border border-slate-200 bg-slate-50">
              {logoPreview ? <img src={logoPreview} alt="Logo" className="max-h-full max-w-full object-contain" /> : <ImageIcon className="h-8 w-8 text-slate-300" aria-hidden />}
            </div>
            <div className="space-y-1 text-sm">
              <label className={`${button} inline-block cursor-pointer`}>
                Alege fișier
                <input
                  type="file"
                  className="sr-only"
                  aria-label="Logo portal"
                  accept="image/png,image/jpeg,image/webp,image/svg+xml"
                  onChange={(e) => {
                    chooseLogo(e.target.files?.[0]);
                    e.target.value = "";
                  }}
                />
              </label>
              <p className="text-xs text-slate-500">PNG, JPG, WEBP sau SVG. Max 2MB.</p>
              <p className="text-xs text-slate-500">Folosit și pe factură (același logo de firmă).</p>
            </div>
          </div>
          <div className="space-y-1">
            <p className="text-sm font-medium text-slate-900">Culoare de brand</p>
            <p className="text-xs text-slate-500">Accente pe portal și documente.</p>
            <div className="flex items-center gap-2">
              <input type="color" aria-label="Culoare de brand" value={color} onChange={(e) => setBranding((b) => ({ ...b, brand_color: e.target.value }))} />
              <input className={`${input} w-32`} aria-label="Culoare de brand (hex)" value={branding.brand_color} onChange={(e) => setBranding((b) => ({ ...b, brand_color: e.target.value }))} />
            </div>
          </div>
        </div>
      </SettingsSection>

      <SettingsSection title="Texte afișate" description="Nume și mesaj de întâmpinare pe pagina de login a portalului.">
        <div className="space-y-3 py-3">
          <label className="block text-sm">
            Nume afișat
            <input className={`${input} mt-1`} placeholder="Numele firmei (implicit)" value={displayName} onChange={(e) => setDisplayName(e.target.value)} />
            <span className="text-xs text-slate-500">Lasă gol pentru a folosi numele firmei.</span>
          </label>
          <label className="block text-sm">
            Mesaj de bun venit
            <textarea
              className={`${input} mt-1`}
              rows={3}
              maxLength={2000}
              placeholder="Ex: Bine ați venit în portalul clienților noștri. Aici găsiți facturi, contracte și plăți."
              value={welcome}
              onChange={(e) => setWelcome(e.target.value)}
            />
          </label>
        </div>
      </SettingsSection>

      <SettingsSection title="Previzualizare" description="Cum vor vedea clienții pagina de login.">
        <div className="flex justify-center py-4">
          <div className="w-72 space-y-3 rounded-xl border border-slate-200 p-4 text-center shadow-sm">
            {logoPreview ? (
              <img src={logoPreview} alt="" className="mx-auto h-12 object-contain" />
            ) : (
              <div className="mx-auto flex h-12 w-12 items-center justify-center rounded-lg text-lg font-bold text-white" style={{ backgroundColor: color }}>
                {previewInitial(displayName)}
              </div>
            )}
            <p className="font-semibold" style={{ color }}>
              {shownName}
            </p>
            {welcome.trim() ? <p className="whitespace-pre-line text-xs text-slate-600">{welcome}</p> : null}
            <div className="h-8 rounded border border-slate-200" />
            <div className="h-8 rounded border border-slate-200" />
            <div className="rounded py-1.5 text-sm font-medium text-white" style={{ backgroundColor: color }}>
              Autentificare
            </div>
          </div>
        </div>
      </SettingsSection>

      <div className="flex justify-end">
        <button
          type="button"
          className="rounded-md bg-indigo-600 px-4 py-2 text-sm font-medium text-white hover:bg-indigo-700 disabled:cursor-not-allowed disabled:opacity-50"
          disabled={!canSavePortal(slug, storedSlug, check, saving)}
          onClick={() => void save()}
        >
          {saving ? "Se salvează…" : "Salvează modificările"}
        </button>
      </div>
    </div>
  );
}
