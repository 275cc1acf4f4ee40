"use client";

import { useCallback, useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { Check, Copy, Plus, RefreshCw, Send } from "lucide-react";
import { toast } from "sonner";
import { AccountingShell } from "@/components/accounting/common";
import { docviaApi, type DocviaLink, type DocviaLinkForm as LinkFormBody } from "@/lib/api/docvia";
import { errorText } from "@/lib/api/error-text";
import { useAuthStore } from "@/lib/auth/store";
import { docviaCategoryLabel, protectionText, type Period } from "@/lib/docvia/rules";
import { previewSource } from "@/lib/documents/document-kind";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { DocviaDocumentBrowser, type DocviaBrowserActions } from "./DocviaDocumentBrowser";
import { DocviaLinkForm } from "./DocviaLinkForm";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";

const small = "inline-flex items-center gap-1 rounded-md border border-slate-300 bg-white px-2 py-1 text-xs text-slate-700 hover:bg-slate-50";
const COPIED_MS = 1_500;

/** The company's accountant links above its own document browser. */
export function DocviaLinksPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [editing, setEditing] = useState<DocviaLink | "new" | null>(null);
  const { saving, runSave: runSaving } = useSaveAction();
  const [copied, setCopied] = useState<string | number | null>(null);
  const appliedPeriod = useRef<Period | null>(null);
  const links = useQuery({ queryKey: ["docvia-links", companyId], queryFn: () => docviaApi.listLinks(), enabled: companyId !== null });
  const onPeriodApplied = useCallback((p: Period) => {
    appliedPeriod.current = p;
  }, []);

  const actions: DocviaBrowserActions = {
    fetchDocuments: (from, to) => docviaApi.documents(from, to),
    openFile: (category, id, kind) => void docviaApi.downloadFile(category, id, kind, false).catch((e) => toast.error(errorText(e, "Descărcarea a eșuat."))),
    getPreviewSrc: async (category, id, kind) => {
      const blob = (await docviaApi.downloadFile(category, id, kind, true)) as Blob;
      return previewSource(blob, kind);
    },
    downloadTable: (table, from, to) => void docviaApi.downloadTable(table.report, from, to, table.params.account_id).catch((e) => toast.error(errorText(e, "Descărcarea a eșuat."))),
    downloadArchive: (from, to, categories) => {
      toast.info("Se pregătește arhiva — poate dura până la un minut.");
      void docviaApi.downloadArchive(from, to, categories).catch((e) => toast.error(errorText(e, "Arhiva a eșuat.")));
    },
    downloadSaga: (from, to, sources) => void docviaApi.downloadSaga(from, to, sources).catch((e) => toast.error(errorText(e, "Exportul SAGA a eșuat."))),
  };

  if (companyId === null) {
    return (
      <AccountingShell title="Docvia">
        <p className="text-sm text-slate-600">Selectează o firmă.</p>
      </AccountingShell>
    );
  }

  const refetch = () => queryClient.invalidateQueries({ queryKey: ["docvia-links"] });
  const save = async (body: LinkFormBody) => {
    await runSaving(async (done) => {
      if (editing === "new") await docviaApi.createLink(body);
      else if (editing) await docviaApi.updateLink(editing.id, body);
      done(editing === "new" ? "Link creat — copiază-l și trimite-l contabilului." : "Link actualizat.");
      setEditing(null);
      await refetch();
    }, "Salvarea a eșuat.");
  };
  const copy = async (link: DocviaLink) => {
    try {
      await navigator.clipboard.writeText(link.url);
      setCopied(link.id);
      setTimeout(() => setCopied((c) => (c === link.id ? null : c)), COPIED_MS);
    } catch {
      toast.error("Nu am putut copia linkul.");
    }
  };
  const send = async (link: DocviaLink) => {
    const period = appliedPeriod.current;
    if (!period) {
      toast.error("Alege întâi intervalul în lista de documente de mai jos.");
      return;
    }
    if (!link.accountant_email && !link.accountant_phone) {
      toast.error("Setează emailul sau telefonul contabilului pe link (Editează).");
      return;
    }
    await saveAndTell(async (done) => {
      const used = await docviaApi.notifyLink(link.id, period.from, period.to);
      const channels = [used.email ? "email" : null, used.sms ? "SMS" : null].filter(Boolean).join(" + ");
      done(`Linkul a fost trimis contabilului pe ${channels}.`);
    }, "Trimiterea a eșuat.");
  };
  const rotate = async (link: DocviaLink) => {
    if (!(await confirmDialog("Regenerezi tokenul? Vechiul link nu va mai funcționa.", { danger: true }))) return;
    await saveAndTell(async (done) => {
      await docviaApi.rotateLink(link.id);
      done("Token regenerat — vechiul link nu mai funcționează.");
      await refetch();
    }, "Eroare.");
  };
  const toggle = async (link: DocviaLink) => {
    await saveAndTell(async () => {
      await docviaApi.toggleLink(link.id, !link.is_active);
      await refetch();
    }, "Eroare.");
  };

  const rows = links.data ?? [];
  return (
    <AccountingShell title="Docvia" subtitle="Arhiva documentelor pentru contabil — link de acces fără cont, cu interval, protecție și trimitere automată lunară.">
      <div className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
        <div className="flex items-center justify-between">
          <h2 className="text-sm font-semibold text-slate-800">Linkuri de acces</h2>
          <button type="button" className="inline-flex items-center gap-1 rounded-md bg-slate-900 px-3 py-1.5 text-sm text-white" onClick={() => setEditing("new")}>
            <Plus className="h-4 w-4" aria-hidden /> Link nou
          </button>
        </div>
        {links.isLoading ? (
          <p className="text-sm text-slate-500"> Se încarcă linkurile…</p>
        ) : links.isError ? (
          <ReadFailure error={links.error} fallback="Nu am putut încărca linkurile." onRetry={() => links.refetch()} />
        ) : rows.length === 0 ? (
          <p className="text-sm text-slate-600">Creează primul link pentru contabilul tău — setezi o dată emailul, telefonul și protecția, apoi totul merge automat.</p>
        ) : (
          <ul className="divide-y divide-slate-100">
            {rows.map((link) => {
              const protection = protectionText(link);
              return (
                <li key={String(link.id)} data-testid="docvia-link" className="flex flex-wrap items-center gap-2 py-2 text-sm">
                  <span className={`h-2.5 w-2.5 rounded-full ${link.is_active ? "bg-green-500" : "bg-slate-300"}`} aria-label={link.is_active ? "Activ" : "Revocat"} />
                  <span className="font-medium">{link.label || "Link contabil"}</span>
                  {protection ? <span className="rounded-full bg-blue-50 px-2 py-0.5 text-xs text-blue-800">{protection}</span> : null}
                  {link.auto_monthly ? <span className="text-xs text-slate-500">auto — ziua {link.auto_day}</span> : null}
                  {link.allowed_categories.length ? <span className="text-xs text-slate-500">{link.allowed_categories.map(docviaCategoryLabel).join(", ")}</span> : null}
                  <span className="text-xs text-slate-500">
                    {link.access_count > 0 ? `${link.access_count} accesări` : "neaccesat încă"}
                    {link.expires_at ? ` · expiră ${link.expires_at.slice(0, 10)}` : ""}
                  </span>
                  <span className="ml-auto flex flex-wrap gap-1">
                    <button type="button" title="Copiază linkul" className={small} onClick={() => void copy(link)}>
                      {copied === link.id ? <Check className="h-3 w-3" aria-label="Copiat" /> : <Copy className="h-3 w-3" aria-hidden />} Copiază
                    </button>
                    <button type="button" className={small} onClick={() => void send(link)}>
                      <Send className="h-3 w-3" aria-hidden /> Trimite contabilului
                    </button>
                    <button type="button" className={small} onClick={() => setEditing(link)}>
                      Editează
                    </button>
                    <button type="button" className={small} onClick={() => void rotate(link)}>
                      <RefreshCw className="h-3 w-3" aria-hidden /> Regenerează tokenul
                    </button>
                    <button type="button" className={small} onClick={() => void toggle(link)}>
                      {link.is_active ? "Revocă" : "Reactivează"}
                    </button>
                  </span>
                </li>
              );
            })}
          </ul>
        )}
      </div>

      <DocviaDocumentBrowser queryKeyPrefix={["docvia-docs", companyId]} actions={actions} onPeriodApplied={onPeriodApplied} />

      {editing !== null ? <DocviaLinkForm link={editing === "new" ? null : editing} saving={saving} onSave={(b) => void save(b)} onClose={() => setEditing(null)} /> : null}
    </AccountingShell>
  );
}
