"use client";

import { useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { FileText, PenLine, Trash2, Upload, X } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { SettingsPageHeader } from "@/components/settings/SettingsPageHeader";
import { SettingsSection } from "@/components/settings/SettingsSection";
import { AuthenticatedImage } from "@/components/ui/authenticated-image";
import { companiesApi, type DefaultSigningMethod } from "@/lib/api/companies";
import { SIGNATURE_MAX_BYTES, signatureFilePath, signaturesApi, type SignatureAsset, type SignatureKind, type SignatureScope } from "@/lib/api/signatures";
import { uploadCategories, uploadCategoryLabels, uploadsApi, type UploadCategory } from "@/lib/api/uploads";
import { fileSizeText, wholeKbText } from "@/lib/format/file-size";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { SignaturePad, type SignaturePadHandle } from "./SignaturePad";
import { gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

export const signingMethodOptions: Array<{ value: DefaultSigningMethod; title: string; description: string }> = [
  { value: "ades", title: "1 click cu cert SPV (AdES)", description: "Recomandat. Browser-ul cere certificatul + PIN, ca pe ANAF." },
  { value: "upload", title: "Upload PDF semnat extern", description: "Semnezi în Adobe Acrobat / DigiSign / certSIGN, apoi încarci PDF-ul." },
  { value: "asset", title: "Semnătură PNG salvată", description: "Aplică automat PNG-ul implicit al firmei (+ștampilă dacă există)." },
  { value: "draw", title: "Desenează pe ecran", description: "Semnătură electronică simplă desenată cu mouse-ul/touch la fiecare contract." },
];

/** A file above the library's limit is refused before any request. */
export const isSignatureFileTooBig = (file: { size: number }) => file.size > SIGNATURE_MAX_BYTES;

export function SignaturesSettingsPage() {
  return (
    <div className="space-y-4">
      <SettingsPageHeader title="Semnături & media" description="Semnături și ștampile, metoda implicită de semnare și biblioteca media." />
      <SettingsSection title="Semnături și ștampile">
        <div className="space-y-4 py-2">
          <ImagesCard />
          <DefaultMethodCard />
        </div>
      </SettingsSection>
      <SettingsSection title="Bibliotecă media (Uploads)">
        <div className="py-2">
          <MediaCard />
        </div>
      </SettingsSection>
    </div>
  );
}

const card = "rounded-lg border border-slate-200 p-4";

function ImagesCard() {
  const queryClient = useQueryClient();
  const assets = useQuery({ queryKey: ["signature-assets"], queryFn: () => signaturesApi.list(), staleTime: 60_000 });
  const [form, setForm] = useState<"upload" | "draw" | null>(null);
  const [kind, setKind] = useState<SignatureKind>("signature");
  const [scope, setScope] = useState<SignatureScope>("user");
  const [label, setLabel] = useState("");
  const [isDefault, setIsDefault] = useState(false);
  const { saving, runSave: runSaving } = useSaveAction();
  const pad = useRef<SignaturePadHandle>(null);

  const open = (mode: "upload" | "draw") => {
    setForm(mode);
    setKind("signature");
  };
  const close = () => {
    setForm(null);
    setLabel("");
    setIsDefault(false);
    pad.current?.clear();
  };

  const send = async (file: Blob) => {
    await runSaving(async (done) => {
      await signaturesApi.upload({ file, scope, kind, label: label.trim() || undefined, is_default: isDefault });
      done(kind === "stamp" ? "Ștampilă salvată." : "Semnătură salvată.");
      await queryClient.invalidateQueries({ queryKey: ["signature-assets"] });
      close();
    }, "Upload eșuat.");
  };

  const onFile = (file: File | undefined) => {
    if (!file || saving) return;
    if (isSignatureFileTooBig(file)) {
      toast.error("Fișier prea mare. Max 2MB.");
      return;
    }
    void send(file);
  };

  const saveDrawing = async () => {
    if (saving) return;
    if (!pad.current || pad.current.isEmpty()) {
      toast.error("Desenează semnătura înainte de salvare.");
      return;
    }
    const png = await pad.current.toPng();
    if (!png) {
      toast.error("Upload eșuat.");
      return;
    }
    await send(png);
  };

  const deactivate = async (asset: SignatureAsset) => {
    if (!(await confirmDialog("Dezactivezi acest asset?", { danger: true }))) return;
    await saveAndTell(async (done) => {
      await signaturesApi.delete(String(asset.id));
      done("Asset dezactivat.");
      await queryClient.invalidateQueries({ queryKey: ["signature-assets"] });
    }, "Ștergere eșuată.");
  };

  const list = Array.isArray(assets.data) ? assets.data : [];
  const groups: Array<[string, SignatureAsset[]]> = [
    ["Semnături", list.filter((a) => a.kind === "signature")],
    ["Ștampile", list.filter((a) => a.kind === "stamp")],
  ];

  return (
    <div className={card}>
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <h3 className="font-semibold text-slate-900">Semnături și ștampile</h3>
          <p className="text-sm text-slate-600">
            Imagini aplicate automat pe PDF-uri (contracte, facturi). Cel marcat „Implicit&quot; e folosit fără să alegi de fiecare dată.
          </p>
        </div>
        <div className="flex gap-2">
          <button type="button" className={secondaryButton} onClick={() => open("upload")}>
            <Upload className="h-4 w-4" aria-hidden /> Upload imagine
          </button>
          <button type="button" className={secondaryButton} onClick={() => open("draw")}>
            <PenLine className="h-4 w-4" aria-hidden /> Desenează
          </button>
        </div>
      </div>

      {form ? (
        <div className="mt-3 space-y-3 rounded-md border border-slate-200 bg-slate-50 p-3" aria-label="Formular semnătură" role="group">
          <div className="flex items-center justify-between">
            <h4 className="font-medium">{form === "upload" ? "Upload imagine semnătură / ștampilă" : "Desenează semnătură"}</h4>
            <button type="button" aria-label="Închide" onClick={close} className="rounded p-1 hover:bg-slate-200">
              <X className="h-4 w-4" aria-hidden />
            </button>
          </div>
          <div className="grid gap-3 sm:grid-cols-3">
            <label>
              <span className={labelClass}>Tip</span>
              <select className={inputClass} value={kind} onChange={(e) => setKind(e.target.value as SignatureKind)}>
                <option value="signature">Semnătură</option>
                <option value="stamp">Ștampilă</option>
              </select>
            </label>
            <label>
              <span className={labelClass}>Scope</span>
              <select className={inputClass} value={scope} onChange={(e) => setScope(e.target.value as SignatureScope)}>
                <option value="user">Personal (al meu)</option>
                <option value="company">Comună firmă</option>
              </select>
            </label>
            <label>
              <span className={labelClass}>Etichetă (opțional)</span>
              <input className={inputClass} value={label} onChange={(e) => setLabel(e.target.value)} placeholder="ex: 'Semnătură albastră', 'Ștampilă rotundă'" />
            </label>
          </div>
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={isDefault} onChange={(e) => setIsDefault(e.target.checked)} /> Marchează implicit (folosit auto la semnare)
          </label>
          {form === "upload" ? (
            <div>
              <input
                type="file"
                accept="image/png,image/jpeg"
                aria-label="Fișier imagine"
                disabled={saving}
                onChange={(e) => {
                  onFile(e.target.files?.[0]);
                  e.target.value = "";
                }}
              />
              <p className="mt-1 text-xs text-slate-500">PNG/JPG max 2MB. Recomandat: PNG cu fundal transparent.</p>
            </div>
          ) : (
            <div className="space-y-2">
              <SignaturePad ref={pad} />
              <div className="flex gap-2">
                <button type="button" className={secondaryButton} onClick={() => pad.current?.clear()}>
                  Șterge desenul
                </button>
                <button type="button" className={primaryButton} disabled={saving} onClick={() => void saveDrawing()}>
                  {saving ? "Se salvează..." : "Salvează semnătura"}
                </button>
              </div>
            </div>
          )}
        </div>
      ) : null}

      <div className="mt-3">
        {gateReads([assets], { loading: <p className="text-sm text-slate-600">Se încarcă...</p> }) ??
          (list.length === 0 ? (
          <p className="text-sm text-slate-600">Niciun asset încă. Adaugă o semnătură ca să poți semna automat documente.</p>
        ) : (
          groups.map(([title, items]) =>
            items.length === 0 ? null : (
              <div key={title} className="mt-2">
                <h4 className="mb-1 text-sm font-medium text-slate-700">{title}</h4>
                <ul className="grid grid-cols-2 gap-2 sm:grid-cols-4">
                  {items.map((asset) => (
                    <li key={asset.id} className="rounded-md border border-slate-200 p-2 text-xs">
                      <AuthenticatedImage src={signatureFilePath(String(asset.id))} alt={asset.label || "Fără nume"} className="h-16 w-full object-contain" />
                      <p className="mt-1 font-medium">
                        {asset.label || "Fără nume"}{" "}
                        {asset.is_default ? <span className="rounded bg-blue-100 px-1 text-blue-800">Implicit</span> : null}
                      </p>
                      <p className="text-slate-500">
                        {asset.scope === "company" ? "Firmă" : "Personal"} • {wholeKbText(asset.file_size_bytes ?? 0)}
                      </p>
                      <button type="button" className="mt-1 text-red-700 hover:underline" onClick={() => void deactivate(asset)}>
                        Dezactivează
                      </button>
                    </li>
                  ))}
                </ul>
              </div>
            ),
          )
        ))}
      </div>
    </div>
  );
}

const badgeClasses: Record<string, string> = {
  green: "bg-emerald-100 text-emerald-800",
  amber: "bg-amber-100 text-amber-800",
};

export function DefaultMethodCard() {
  const queryClient = useQueryClient();
  const company = useQuery({ queryKey: ["company-current"], queryFn: () => companiesApi.getCurrent(), staleTime: 60_000 });
  const spv = useQuery({ queryKey: ["spv-status"], queryFn: () => signaturesApi.spvStatus(), staleTime: 60_000 });
  const saved: DefaultSigningMethod = company.data?.default_signing_method ?? "ades";
  const [choice, setChoice] = useReadForm(saved, (): DefaultSigningMethod => saved);
  const { saving, runSave: runSaving } = useSaveAction();

  const save = async () => {
    if (saving || choice === saved) return;
    await runSaving(async (done) => {
      await companiesApi.updateCurrent({ default_signing_method: choice });
      done("Metoda implicită de semnare salvată.");
      await queryClient.invalidateQueries({ queryKey: ["company-current"] });
    }, "Nu am putut salva.");
  };

  const colour = spv.data?.badge_color ?? "";
  return (
    <div className={card}>
      <h3 className="font-semibold text-slate-900">Metodă implicită de semnare contracte</h3>
      <p className="text-sm text-slate-600">Tab-ul pre-selectat când deschizi dialogul «Semnează contract». Poți schimba metoda oricând la semnare.</p>
      {gateReads([company], { loading: <p className="mt-2 text-sm text-slate-600">Se încarcă...</p> }) ?? (
        <div className="mt-3 space-y-2">
          {signingMethodOptions.map((option) => (
            <div key={option.value} className="rounded-md border border-slate-200 p-2">
              <label className="flex items-start gap-2 text-sm">
                <input
                  type="radio"
                  name="default-signing-method"
                  value={option.value}
                  checked={choice === option.value}
                  onChange={() => setChoice(option.value)}
                  className="mt-1"
                />
                <span>
                  <span className="font-medium">{option.title}</span>
                  {saved === option.value ? <span className="ml-2 rounded bg-emerald-100 px-1.5 text-xs text-emerald-800">Activă</span> : null}
                  <span className="block text-slate-600">{option.description}</span>
                </span>
              </label>
              {option.value === "ades" ? (
                <div className="ml-6 mt-1 text-xs">
                  {gateReads([spv], { loading: <span className="text-slate-500">Verific cert SPV…</span> }) ??
                    (spv.data ? (
                    <>
                      <span data-testid="spv-badge" className={`rounded px-1.5 py-0.5 ${ownEntry(badgeClasses, colour) ?? "bg-slate-100 text-slate-700"}`}>
                        {spv.data.message}
                      </span>
                      {badgeClasses[colour] ? null : <span className="ml-2 text-slate-600">Configurează în Setări → e-Factura.</span>}
                    </>
                  ) : null)}
                </div>
              ) : null}
            </div>
          ))}
          <button type="button" className={primaryButton} disabled={choice === saved || saving} onClick={() => void save()}>
            Salvează
          </button>
        </div>
      )}
    </div>
  );
}

function MediaCard() {
  const queryClient = useQueryClient();
  const [category, setCategory] = useState<UploadCategory>("imagine");
  const files = useQuery({ queryKey: ["media-assets", category], queryFn: () => uploadsApi.list(category), staleTime: 30_000 });
  const picker = useRef<HTMLInputElement>(null);
  const { saving: busy, runSave: runBusyWrite } = useSaveAction();
  const list = files.data ?? [];
  const label = uploadCategoryLabels[category];
  const total = list.reduce((sum, f) => sum + (f.size_bytes || 0), 0);

  const upload = async (file: File | undefined) => {
    if (!file || busy) return;
    await runBusyWrite(async (done) => {
      await uploadsApi.upload(file, category);
      done("Fișier încărcat și comprimat.");
      await queryClient.invalidateQueries({ queryKey: ["media-assets"] });
    }, "Upload eșuat.");
  };

  const remove = async (id: string) => {
    if (!(await confirmDialog("Ștergi definitiv acest fișier?", { danger: true }))) return;
    await saveAndTell(async (done) => {
      await uploadsApi.remove(id);
      done("Fișier șters.");
      await queryClient.invalidateQueries({ queryKey: ["media-assets"] });
    }, "Ștergere eșuată.");
  };

  return (
    <div className={card}>
      <h3 className="font-semibold text-slate-900">Bibliotecă media (Uploads)</h3>
      <p className="text-sm text-slate-600">
        Toate fișierele încărcate, organizate pe categorii. Imaginile sunt comprimate automat la upload (calitate păstrată, spațiu minim).
      </p>
      <div role="tablist" className="mt-3 flex flex-wrap gap-1">
        {uploadCategories.map((c) => (
          <button
            key={c}
            type="button"
            role="tab"
            aria-selected={c === category}
            onClick={() => setCategory(c)}
            className={`rounded-md px-3 py-1 text-sm ${c === category ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700"}`}
          >
            {uploadCategoryLabels[c]}
          </button>
        ))}
      </div>
      <div className="mt-3">
        <button type="button" className={secondaryButton} disabled={busy} onClick={() => picker.current?.click()}>
          <Upload className="h-4 w-4" aria-hidden /> {`Încarcă în „${label}”`}
        </button>
        <input
          ref={picker}
          type="file"
          hidden
          aria-label="Fișier media"
          accept="image/png,image/jpeg,image/gif,image/webp,image/svg+xml"
          onChange={(e) => {
            void upload(e.target.files?.[0]);
            e.target.value = "";
          }}
        />
      </div>
      {gateReads([files], { loading: null }) ??
        (list.length === 0 ? (
        <p className="mt-3 text-sm text-slate-600">{`Niciun fișier în categoria „${label}”.`}</p>
      ) : (
        <>
          <ul className="mt-3 grid grid-cols-2 gap-2 sm:grid-cols-4">
            {list.map((file) => (
              <li key={file.id} className="rounded-md border border-slate-200 p-2 text-xs">
                {file.is_image && (file.thumb_url || file.url) ? (
                  <AuthenticatedImage src={file.thumb_url || file.url} alt={file.original_name || "Fără nume"} className="h-20 w-full object-contain" />
                ) : (
                  <div className="flex h-20 items-center justify-center text-slate-400">
                    <FileText className="h-6 w-6" aria-hidden />
                  </div>
                )}
                <p className="mt-1 truncate font-medium">{file.original_name || "Fără nume"}</p>
                <p className="text-slate-500">
                  {file.width ?? 0}×{file.height ?? 0} • {fileSizeText(file.size_bytes)}
                </p>
                <button type="button" aria-label={`Șterge ${file.original_name}`} className="mt-1 text-red-700" onClick={() => void remove(file.id)}>
                  <Trash2 className="h-4 w-4" aria-hidden />
                </button>
              </li>
            ))}
          </ul>
          <p className="mt-2 text-xs text-slate-500">{`${list.length} fișier(e) • ${fileSizeText(total)} total în această categorie.`}</p>
        </>
      ))}
    </div>
  );
}
