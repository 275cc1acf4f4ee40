"use client";

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { gateReads } from "@/components/ui/read-gate";
import type { Editor } from "@tiptap/react";
import { ArrowLeft } from "lucide-react";
import { toast } from "sonner";
import { useLeaveWarning } from "@/components/documents/use-leave-warning";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { contractDownloadPath, contractStatusDetailLabels, contractsApi, contractTemplatesApi, contractVersionsApi, type Contract, type ContractDocument } from "@/lib/api/contracts";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { errorText } from "@/lib/api/error-text";
import { normaliseDocument } from "@/lib/contracts/content-text";
import { editSnapshot, isReadOnlyStatus, metaFromContract, saveBody, saveStatusText, type EditMeta } from "@/lib/contracts/edit-rules";
import { locateAnchor } from "@/lib/contracts/editor-search";
import { useAutosave } from "@/lib/contracts/use-autosave";
import { runWrite } from "@/lib/offline/queued-write";
import { promptDialog } from "@/lib/ui/dialog-queue";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import type { PendingSelection } from "./ContractCommentsPanel";
import { ContractStatusBadge } from "./ContractStatusBadge";
import { EditorSidePanels } from "./EditorSidePanels";
import { ValueFields } from "./ValueFields";
import { useSingleFlight } from "./use-single-flight";
import { ownEntry } from "@/lib/format/own-key";
import { saveAndTell } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

// Shown only on their tabs.
const ContractCommentsPanel = dynamic(() => import("./ContractCommentsPanel").then((m) => m.ContractCommentsPanel), { ssr: false });
const ContractVersionsPanel = dynamic(() => import("./ContractVersionsPanel").then((m) => m.ContractVersionsPanel), { ssr: false });
const InsertSignatureDialog = dynamic(() => import("./InsertSignatureDialog").then((m) => m.InsertSignatureDialog), { ssr: false });

// The editor and its libraries load only on this page.
const ContractEditor = dynamic(() => import("./editor/ContractEditor").then((m) => m.ContractEditor), {
  ssr: false,
  loading: () => <p className="p-6 text-sm text-slate-500">Se încarcă editorul...</p>,
});

export function ContractEditPage() {
  const id = usePathSegment(1);
  const contract = useQuery({ queryKey: ["contract", id], queryFn: () => contractsApi.get(id), enabled: Boolean(id) && id !== "_" });
  const blocked = gateReads(Boolean(id) && id !== "_" ? [contract] : [], { fallback: "Contract negăsit sau eroare la încărcare.", loading: <p className="text-sm text-slate-600">Se încarcă contractul...</p>, notFound: <p className="text-sm text-slate-600">Contract negăsit sau eroare la încărcare.</p> });
  if (blocked !== null) return <>{blocked}</>;
  if (!contract.data) return <p className="text-sm text-slate-600">Contract negăsit sau eroare la încărcare.</p>;
  return <ContractEdit key={id} initial={contract.data} />;
}

function ContractEdit({ initial }: { initial: Contract }) {
  const id = initial.id;
  const queryClient = useQueryClient();
  const searchParams = useSearchParams();
  const templateId = searchParams.get("template_id");
  const cached = useQuery({ queryKey: ["contract", id], queryFn: () => contractsApi.get(id) });
  const contract = cached.data ?? initial;
  const readOnly = isReadOnlyStatus(contract.status);

  const [doc, setDoc] = useState<ContractDocument>(() => normaliseDocument(initial.content));
  // The details follow the contract as it is read again, but for what the user changed; a save
  // sends what shows.
  const [meta, setMeta] = useReadForm(contract, metaFromContract);
  const docRef = useRef(doc);
  const metaRef = useRef(meta);
  metaRef.current = meta;
  const editorRef = useRef<Editor | null>(null);
  const [editorKey, setEditorKey] = useState(0);
  const [pending, setPending] = useState<PendingSelection | null>(null);
  const [tab, setTab] = useState<"vars" | "outline" | "comments" | "versions">("vars");
  const [signatureOpen, setSignatureOpen] = useState(false);
  const { busy, run } = useSingleFlight();
  const [hasSelection, setHasSelection] = useState(false);

  const perform = useCallback(async () => {
    const content = docRef.current;
    const m = metaRef.current;
    const text = editSnapshot(content, m);
    const { answer, queued, delivered } = await runWrite(() => contractsApi.update(id, saveBody(contract, content, m)));
    // A queued save answers only what was sent: the contract shown stays as the service knows it.
    if (queued) return { snapshot: text, queued, delivered };
    queryClient.setQueryData(["contract", id], answer);
    void queryClient.invalidateQueries({ queryKey: ["contract-role-suggestions"] });
    return text;
  }, [contract, id, queryClient]);
  const autosave = useAutosave(perform, (error) => toast.error(errorText(error, "Salvare automată eșuată.")));
  useLeaveWarning(autosave.unsaved);

  // The first answer sets the snapshot.
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    autosave.reset(editSnapshot(docRef.current, metaRef.current));
  }, [autosave]);

  const onDocChange = (next: ContractDocument) => {
    docRef.current = next;
    setDoc(next);
    autosave.change(editSnapshot(next, metaRef.current));
  };
  const setMetaField = <K extends keyof EditMeta>(key: K, value: EditMeta[K]) => {
    const next = { ...metaRef.current, [key]: value };
    metaRef.current = next;
    setMeta(next);
    autosave.change(editSnapshot(docRef.current, next));
  };

  // ?template_id= replaces the text once and waits for a manual save.
  const template = useQuery({
    queryKey: ["contract-template", templateId],
    queryFn: () => contractTemplatesApi.get(templateId!),
    enabled: Boolean(templateId) && !readOnly,
    staleTime: 300_000,
  });
  const templateApplied = useRef(false);
  useEffect(() => {
    const t = template.data;
    if (templateApplied.current || !t || !editorRef.current) return;
    if (!t.content || typeof t.content !== "object" || Object.keys(t.content).length === 0) return;
    templateApplied.current = true;
    const content = normaliseDocument(t.content);
    editorRef.current.commands.setContent(content, { emitUpdate: false });
    docRef.current = content;
    setDoc(content);
    autosave.markDirty(editSnapshot(content, metaRef.current));
    toast.info(`Șablon „${t.name}" aplicat. Salvează cu butonul de sus când e gata.`);
  }, [template.data, editorKey, autosave]);

  const onEditorReady = (editor: Editor) => {
    editorRef.current = editor;
    editor.on("selectionUpdate", () => setHasSelection(!editor.state.selection.empty));
    setEditorKey((k) => k + 1);
  };


  const saveVersion = () =>
    run(async () => {
      const description = await promptDialog("Descriere scurtă pentru această versiune (opțional):", "");
      if (description === undefined) return;
      if (!(await autosave.flush())) return;
      await saveAndTell(async (done) => {
        const saved = await contractVersionsApi.save(id, description.trim(), false);
        done(`Versiunea v${saved.version_number} a fost salvată.`);
        await queryClient.invalidateQueries({ queryKey: ["contract-versions", id] });
      }, "Salvare versiune eșuată.");
    });

  const previewPdf = () =>
    run(async () => {
      if (!(await autosave.flush())) return;
      await saveAndTell(async (done) => {
        await contractsApi.generatePdf(id);
        done("PDF generat. Se deschide preview...");
        try {
          await downloadAuthenticatedFile(contractDownloadPath(id));
        } catch {
          toast.error("Eroare la deschiderea PDF.");
        }
        await queryClient.invalidateQueries({ queryKey: ["contract", id] });
      }, "Generare PDF eșuată.");
    });

  const comment = () => {
    const editor = editorRef.current;
    if (!editor || editor.state.selection.empty) {
      toast.error("Selectează mai întâi text în editor.");
      return;
    }
    const { from, to } = editor.state.selection;
    const text = editor.state.doc.textBetween(from, to, " ");
    if (!text.trim()) {
      toast.error("Selecția nu conține text.");
      return;
    }
    setPending({ text, offset: from });
    setTab("comments");
  };

  const jumpToAnchor = (text: string, offset: number) => {
    const editor = editorRef.current;
    if (!editor) return;
    const range = locateAnchor(editor.state.doc, text, offset);
    if (!range) {
      toast.warning("Textul comentariului nu mai există în document.");
      return;
    }
    editor.chain().focus().setTextSelection(range).scrollIntoView().run();
  };

  // Restore: unsaved typing is saved first; then editor, form and snapshot take the restored contract.
  const beforeRestore = () => autosave.flush();
  const afterRestore = async () => {
    const fresh = await queryClient.fetchQuery({ queryKey: ["contract", id], queryFn: () => contractsApi.get(id) });
    const content = normaliseDocument(fresh.content);
    const m = metaFromContract(fresh);
    editorRef.current?.commands.setContent(content, { emitUpdate: false });
    docRef.current = content;
    metaRef.current = m;
    setDoc(content);
    setMeta(m);
    autosave.reset(editSnapshot(content, m));
  };

  const roles = useQuery({ queryKey: ["contract-role-suggestions"], queryFn: () => contractsApi.roleSuggestions(""), staleTime: 60_000, enabled: !readOnly });
  const roleOptions = useMemo(() => (Array.isArray(roles.data) ? roles.data : []), [roles.data]);
  const statusLabel = ownEntry(contractStatusDetailLabels, contract.status) ?? contract.status;
  const canSave = !["idle", "saving", "saved", "queued"].includes(autosave.status.kind);

  return (
    <div className="space-y-4">
      <header className="sticky top-0 z-20 flex flex-wrap items-center justify-between gap-2 border-b border-slate-200 bg-white px-4 py-2 print:hidden">
        <div className="min-w-0">
          <Link href={`/contracte/${encodeURIComponent(id)}`} className="inline-flex items-center gap-1 text-sm text-slate-600 hover:text-slate-900">
            <ArrowLeft className="h-4 w-4" aria-hidden /> Înapoi
          </Link>
          <div className="flex flex-wrap items-center gap-2">
            <h1 className="truncate text-lg font-semibold text-slate-900">
              {contract.number} — {contract.name}
            </h1>
            <ContractStatusBadge status={contract.status} variant="detail" />
            <span className="text-sm text-slate-600">{contract.client_name_snapshot ?? ""}</span>
          </div>
        </div>
        {!readOnly ? (
          <div className="flex flex-wrap items-center gap-2">
            <span role="status" className="text-xs text-slate-600">
              {saveStatusText(autosave.status)}
            </span>
            <button type="button" className={secondaryButton} disabled={!hasSelection} onClick={comment}>
              Comentează
            </button>
            <button type="button" className={primaryButton} disabled={!canSave} onClick={() => void autosave.save()}>
              Salvează
            </button>
            <button type="button" className={secondaryButton} disabled={busy} onClick={() => void saveVersion()}>
              Salvează versiune
            </button>
            <button type="button" className={secondaryButton} disabled={busy} onClick={() => void previewPdf()}>
              Preview PDF
            </button>
          </div>
        ) : null}
      </header>

      {readOnly ? (
        <p className="rounded-md bg-amber-50 p-3 text-sm text-amber-900">
          Contract în status <strong>{statusLabel}</strong> — read-only. Pentru modificări creează o copie nouă.
        </p>
      ) : null}

      <MetaForm contract={contract} meta={meta} disabled={readOnly} roles={roleOptions} onChange={setMetaField} />

      <div className="grid gap-4 xl:grid-cols-[minmax(0,1fr)_20rem]">
        <div className="min-w-0 overflow-x-auto">
          <ContractEditor
            content={doc}
            onChange={onDocChange}
            editable={!readOnly}
            onEditorReady={onEditorReady}
            onOpenSignatureModal={() => setSignatureOpen(true)}
          />
        </div>
        <EditorSidePanels
          tab={tab}
          onTab={setTab}
          doc={doc}
          editor={editorRef.current}
          readOnly={readOnly}
          comments={
            <ContractCommentsPanel contractId={id} pendingSelection={pending} onConsumePendingSelection={() => setPending(null)} onJumpToAnchor={jumpToAnchor} />
          }
          versions={<ContractVersionsPanel contractId={id} beforeRestore={beforeRestore} onRestored={() => void afterRestore()} />}
        />
      </div>
      {signatureOpen ? <InsertSignatureDialog editor={editorRef.current} onClose={() => setSignatureOpen(false)} /> : null}
    </div>
  );
}

function MetaForm({
  contract,
  meta,
  disabled,
  roles,
  onChange,
}: {
  contract: Contract;
  meta: EditMeta;
  disabled: boolean;
  roles: string[];
  onChange: <K extends keyof EditMeta>(key: K, value: EditMeta[K]) => void;
}) {
  // The typed text, so "12." stays on screen while the form holds 12.
  const [valueText, setValueText] = useState(String(meta.total_value));
  useEffect(() => {
    setValueText((text) => (Number.parseFloat(text) === meta.total_value || (text === "" && meta.total_value === 0) ? text : String(meta.total_value)));
  }, [meta.total_value]);
  return (
    <fieldset disabled={disabled} className="grid gap-3 rounded-xl border border-slate-200 bg-white p-4 md:grid-cols-3 print:hidden">
      <datalist id="contract-roles">
        {roles.map((r) => (
          <option key={r} value={r} />
        ))}
      </datalist>
      <label>
        <span className={labelClass}>Client</span>
        <input className={inputClass} value={contract.client_name_snapshot ?? ""} readOnly disabled />
      </label>
      <label>
        <span className={labelClass}>Nume contract</span>
        <input className={inputClass} value={meta.name} onChange={(e) => onChange("name", e.target.value)} />
      </label>
      <label>
        <span className={labelClass}>Valabil de la</span>
        <input type="date" className={inputClass} value={meta.issue_date} onChange={(e) => onChange("issue_date", e.target.value)} />
      </label>
      <label>
        <span className={labelClass}>Valabil până la</span>
        <input type="date" className={inputClass} value={meta.valid_until} onChange={(e) => onChange("valid_until", e.target.value)} />
      </label>
      <label>
        <span className={labelClass}>Rol firmă (la semnătură)</span>
        <input list="contract-roles" className={inputClass} placeholder="Furnizor" value={meta.company_role_label} onChange={(e) => onChange("company_role_label", e.target.value)} />
      </label>
      <label>
        <span className={labelClass}>Rol client (la semnătură)</span>
        <input list="contract-roles" className={inputClass} placeholder="Beneficiar" value={meta.client_role_label} onChange={(e) => onChange("client_role_label", e.target.value)} />
      </label>
      <ValueFields
        value={valueText}
        currency={meta.currency}
        onValue={(v) => {
          setValueText(v);
          const n = Number.parseFloat(v);
          onChange("total_value", Number.isFinite(n) ? n : 0);
        }}
        onCurrency={(c) => onChange("currency", c)}
      />
      <details className="md:col-span-2">
        <summary className="cursor-pointer text-sm text-slate-700">Note interne{meta.notes ? ` (${meta.notes.length} car.)` : ""}</summary>
        <textarea className={`${inputClass} mt-2`} rows={3} placeholder="Note vizibile doar pentru tine." value={meta.notes} onChange={(e) => onChange("notes", e.target.value)} />
      </details>
    </fieldset>
  );
}
