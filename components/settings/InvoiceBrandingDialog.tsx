"use client";

import { useEffect, useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { useSaveAction } from "@/components/ui/use-save-action";
import { hintClass, inputClass, labelClass, secondaryButton } from "@/components/documents/form-classes";
import { SaveCancelButtons } from "./SaveCancelButtons";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { Switch } from "@/components/documents/Switch";
import { companiesApi } from "@/lib/api/companies";
import { invoicesApi, invoiceTemplatesQueryKey } from "@/lib/api/invoices";
import { defaultBrandingSettings, type BrandingSettings } from "@/lib/api/settings";
import { MAX_LOGO_BYTES } from "@/lib/sales/invoicing-settings";
import { TemplateCard, useTemplateDemos } from "./TemplateCard";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { readState } from "@/lib/query/read-state";
import { useCompanySettings } from "./use-company-settings";
import { useReadForm } from "@/lib/ui/use-read-form";

const LOGO_TYPES = "image/png,image/jpeg,image/webp,image/svg+xml";

/** "Personalizare factură": the invoice template, the logo and the brand colour. */
export function InvoiceBrandingDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const queryClient = useQueryClient();
  const settings = useCompanySettings();
  const templates = useQuery({ queryKey: invoiceTemplatesQueryKey, queryFn: () => invoicesApi.listTemplates(), staleTime: 1_800_000, enabled: open });
  const [logo, setLogo] = useState<File | null>(null);
  const [logoUrl, setLogoUrl] = useState<string | null>(null);
  const { saving, runSave } = useSaveAction();
  const fileRef = useRef<HTMLInputElement>(null);

  const demos = useTemplateDemos(templates.data ?? [], open);
  // A model is chosen by its look: until every demo is read (or while one could not be), the choice is not saved blind.
  const failedDemos = demos.filter((demo) => failedRead(demo));
  const demosShown = readState(demos).kind === "ready";
  const stored = settings.data?.branding;
  // Each opening starts from the stored section (it may arrive after opening).
  const [form, setForm] = useReadForm(stored, (read): BrandingSettings => read ?? defaultBrandingSettings, open);

  useEffect(() => {
    if (!open) return;
    setLogo(null);
  }, [open]);

  useEffect(() => {
    if (!logo) {
      setLogoUrl(null);
      return;
    }
    const url = URL.createObjectURL(logo);
    setLogoUrl(url);
    return () => URL.revokeObjectURL(url);
  }, [logo]);

  const set = (fields: Partial<BrandingSettings>) => {
    setForm((f) => ({ ...f, ...fields }));
  };
  const color = form.brand_color ?? defaultBrandingSettings.brand_color;

  const chooseLogo = (file: File | undefined) => {
    if (!file) return;
    if (file.size > MAX_LOGO_BYTES) {
      toast.error("Logo prea mare (max 2MB).");
      if (fileRef.current) fileRef.current.value = "";
      return;
    }
    setLogo(file);
  };

  const save = () =>
    runSave(async (done) => {
      // A failed upload stops here, before the settings are written.
      const uploaded = logo ? await companiesApi.uploadLogo(logo) : null;
      await companiesApi.updateSettings({ branding: { ...form, logo_path: uploaded?.logo_path ?? form.logo_path ?? "" } });
      done("Personalizarea facturii a fost salvată.");
      // The settings and every template demo, like everything else after a write.
      void queryClient.invalidateQueries();
      setLogo(null);
      onClose();
    }, "Salvare eșuată.");

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      size="xl"
      title="Personalizare factură"
      description="Alege modelul de factură, logo-ul și culoarea de brand. Modelul ales se aplică atât în previzualizare cât și în PDF-ul descărcat / trimis."
      footer={<SaveCancelButtons onCancel={onClose} onSave={() => void save()} saving={saving} blocked={!demosShown} />}
      reads={[settings, templates]}
    >
      <div className="space-y-5">
        <section>
          <h3 className="mb-2 text-sm font-semibold text-slate-900">Model factură</h3>
          {failedDemos.length > 0 ? (
            <ReadFailure error={failedDemos[0].error} onRetry={() => Promise.all(failedDemos.map((demo) => demo.refetch()))} className="mb-2" />
          ) : null}
          <div role="radiogroup" aria-label="Model factură" className="grid grid-cols-2 gap-3 md:grid-cols-3">
            {(templates.data ?? []).map((t, i) => (
              <TemplateCard key={t.id} template={t} demo={demos[i]?.data} selected={form.invoice_template === t.id} onSelect={() => set({ invoice_template: t.id })} />
            ))}
          </div>
        </section>
        <section>
          <h3 className="mb-1 text-sm font-semibold text-slate-900">Logo firmă</h3>
          <input ref={fileRef} id="logo-file" type="file" accept={LOGO_TYPES} className="sr-only" onChange={(e) => chooseLogo(e.target.files?.[0])} />
          <label htmlFor="logo-file" className={`${secondaryButton} cursor-pointer`}>
            Alege fișier
          </label>
          <p className={hintClass}>PNG, JPG, WEBP sau SVG. Max 2MB.</p>
          {logoUrl ? <img src={logoUrl} alt="Logo ales" className="mt-2 h-16 w-auto rounded border border-slate-200 object-contain" /> : null}
          {!logo && form.logo_path ? <p className="mt-1 text-sm text-slate-600">Există deja un logo încărcat.</p> : null}
        </section>
        <section>
          <label className={labelClass} htmlFor="brand-color-text">
            Culoare de brand
          </label>
          <p className={hintClass}>Folosită pe accente în documente.</p>
          <div className="mt-1 flex items-center gap-2">
            <input type="color" aria-label="Alege culoarea" value={/^#[0-9a-f]{6}$/i.test(color) ? color : "#000000"} onChange={(e) => set({ brand_color: e.target.value })} className="h-9 w-12 rounded border border-slate-300" />
            <input id="brand-color-text" value={color} onChange={(e) => set({ brand_color: e.target.value })} className={`${inputClass} w-32`} />
          </div>
        </section>
        <Switch
          label="Afișează logo pe factură"
          hint="Dezactivează pentru documente fără logo."
          checked={form.show_logo_on_invoice ?? true}
          onChange={(on) => set({ show_logo_on_invoice: on })}
        />
      </div>
    </PanelDialog>
  );
}
