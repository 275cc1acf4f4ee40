"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Check, ChevronDown, ChevronRight, Eye, Send } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { errorText } from "@/lib/api/error-text";
import { hrApi, type RegesConfigWrite } from "@/lib/api/hr";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { useReadForm } from "@/lib/ui/use-read-form";
import { REGES_TOKEN_URL_EXAMPLE, previewText, regesWebUrl } from "@/lib/hr/reges";
import { roAmount } from "@/lib/hr/rules";
import { Badge, PageTitle, smallButton, useCompanyId } from "./hr-ui";
import { ReadFailure, failedRead, gateReads } from "@/components/ui/read-gate";
import { saveAndTell, startSave } from "@/components/ui/use-save-action";

/** The registry connection settings; the password is write-only. */
function RegesPanel() {
  const queryClient = useQueryClient();
  const [open, setOpen] = useState(false);
  const config = useQuery({ queryKey: ["reges-config"], queryFn: hrApi.reges.getConfig });
  const stored = config.data;
  const [form, setForm, , markStored] = useReadForm(stored, () => ({
    username: stored?.username ?? "",
    author_id: stored?.author_id ?? "",
    token_url: stored?.token_url ?? "",
    environment: stored?.environment || "test",
  }));
  const [password, setPassword] = useState("");
  const [busy, setBusy] = useState(false);

  const save = async () => {
    setBusy(true);
    const body: RegesConfigWrite = { ...form };
    if (password.trim()) body.password = password.trim();
    await saveAndTell(async (done) => {
      await hrApi.reges.saveConfig(body);
      markStored();
      done("Config REGES salvat.");
      setPassword("");
      await queryClient.invalidateQueries({ queryKey: ["reges-config"] });
    }, "Eroare.");
    setBusy(false);
  };

  const test = async () => {
    setBusy(true);
    await saveAndTell(async (done) => {
      await hrApi.reges.test();
      done("Conexiune REGES OK.");
    }, "Test eșuat.");
    setBusy(false);
  };

  return (
    <section className="rounded-xl border border-slate-200 bg-white">
      <button type="button" aria-expanded={open} onClick={() => setOpen(!open)} className="flex w-full items-center gap-2 px-4 py-3 text-left">
        {open ? <ChevronDown className="h-4 w-4" aria-hidden /> : <ChevronRight className="h-4 w-4" aria-hidden />}
        <span className="font-semibold text-slate-900">Conectare REGES-ONLINE (Inspecția Muncii)</span>
        {stored === undefined ? null : stored.configured ? <Badge className="bg-emerald-100 text-emerald-800">configurat · {stored.environment}</Badge> : <Badge>neconfigurat</Badge>}
      </button>
      {/* Closed, a failed read still says so: the badge alone would simply be missing. */}
      {!open && failedRead(config) ? <ReadFailure error={config.error} onRetry={() => config.refetch()} className="mx-4 mb-3" /> : null}
      {open ? (
        // The form saves every field: it opens only on the stored configuration.
        (gateReads([config]) ?? (
        <div className="space-y-3 border-t border-slate-200 px-4 py-3">
          <p className="text-sm text-slate-600">
            Credențialele (user/parolă API) se generează în aplicația web REGES a firmei (Setări → Acces → Chei API).{" "}
            <a href={regesWebUrl()} target="_blank" rel="noopener noreferrer" className="text-indigo-600 underline">
              Deschide REGES-ONLINE
            </a>
          </p>
          <div className="grid gap-3 sm:grid-cols-2">
            <div>
              <label htmlFor="rg-user" className={labelClass}>
                User API
              </label>
              <input id="rg-user" value={form.username} onChange={(e) => setForm({ ...form, username: e.target.value })} className={inputClass} autoComplete="off" />
            </div>
            <div>
              <label htmlFor="rg-pass" className={labelClass}>
                Parolă API
              </label>
              <input
                id="rg-pass"
                type="password"
                value={password}
                onChange={(e) => setPassword(e.target.value)}
                placeholder={stored?.has_password ? "•••• (setată — lasă gol)" : undefined}
                className={inputClass}
                autoComplete="new-password"
              />
            </div>
            <div>
              <label htmlFor="rg-author" className={labelClass}>
                Author ID (UUID angajator)
              </label>
              <input id="rg-author" value={form.author_id} onChange={(e) => setForm({ ...form, author_id: e.target.value })} className={inputClass} />
            </div>
            <div>
              <label htmlFor="rg-env" className={labelClass}>
                Mediu
              </label>
              <select id="rg-env" value={form.environment} onChange={(e) => setForm({ ...form, environment: e.target.value })} className={inputClass}>
                <option value="test">Test (recomandat)</option>
                <option value="prod">Producție</option>
              </select>
            </div>
            <div className="sm:col-span-2">
              <label htmlFor="rg-token" className={labelClass}>
                Token URL (OAuth) — din documentația contului tău
              </label>
              <input id="rg-token" value={form.token_url} onChange={(e) => setForm({ ...form, token_url: e.target.value })} placeholder={REGES_TOKEN_URL_EXAMPLE} className={inputClass} />
            </div>
          </div>
          {form.environment === "prod" ? (
            <p role="alert" className="rounded-md bg-amber-50 px-3 py-2 text-sm text-amber-800">
              ⚠ Mediu PRODUCȚIE — transmiterile sunt reale către ITM. Validează întâi pe „Test&quot;.
            </p>
          ) : null}
          <div className="flex gap-2">
            <button type="button" className={primaryButton} disabled={busy} onClick={() => void save()}>
              Salvează
            </button>
            <button type="button" className={secondaryButton} disabled={busy || !stored?.configured} onClick={() => void test()}>
              Testează conexiunea
            </button>
          </div>
        </div>
        ))
      ) : null}
    </section>
  );
}

/** "/hr/revisal": the contracts and their transmission to the labour registry. */
export function RevisalPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const rows = useQuery({ queryKey: ["hr-revisal", companyId], queryFn: hrApi.revisal.list, enabled: companyId !== null });
  const [previewId, setPreviewId] = useState<number | null>(null);
  const preview = useQuery({ queryKey: ["reges-preview", previewId], queryFn: () => hrApi.reges.preview(previewId!), enabled: previewId !== null });
  const reload = () => queryClient.invalidateQueries({ queryKey: ["hr-revisal", companyId] });

  const transmit = async (contractId: number) => {
    const outcome = startSave();
    try {
      const answer = await hrApi.reges.transmit(contractId);
      outcome.done(`Transmis în REGES (${answer?.environment ?? ""}).`);
      await reload();
    } catch (error) {
      toast.error(errorText(error, "Transmitere eșuată."), { description: "Verifică configurarea REGES de mai sus." });
    }
  };
  const mark = async (contractId: number) => {
    await saveAndTell(async (done) => {
      await hrApi.revisal.markTransmitted(contractId);
      done("Marcat ca transmis în Revisal.");
      await reload();
    }, "Eroare.");
  };

  const list = rows.data ?? [];
  const pending = list.filter((r) => !r.transmitted).length;
  return (
    <div className="space-y-4">
      <PageTitle title="Revisal (REGES)" subtitle="Registrul general de evidență a salariaților — contracte și status transmitere către ITM." />
      <RegesPanel />
      {/* Unread, the contracts would look all transmitted, or absent. */}
      {gateReads([rows], { loading: <p className="text-sm text-slate-500">Se încarcă...</p> }) ?? (
        <>
          <p className="rounded-md bg-slate-50 px-3 py-2 text-sm text-slate-700" data-testid="revisal-notice">
            {pending > 0 ? (
              <>
                <strong>{pending}</strong> contract(e) netransmis(e).{" "}
              </>
            ) : (
              "Toate contractele sunt marcate transmise. "
            )}
            „Preview&quot; arată mesajul REGES exact înainte de transmitere. Câmpurile imbricate (TimpMunca, nomenclatoare) se validează din contul tău de test.
          </p>
          {list.length === 0 ? (
            <p className="text-sm text-slate-500">Niciun contract de muncă. Adaugă în Angajați → Contracte.</p>
          ) : (
            <ListTable headers={["Nr. CIM", "Angajat", "Cod COR", "Salariu brut", "Început", "Status CIM", "Revisal", "Acțiuni"]} wideHeaders={["Cod COR", "Început"]}>
              {list.map((r) => (
                <tr key={r.contract_id} data-testid="revisal-row">
                  <td className="px-3 py-2 font-medium">
                    {r.contract_number}
                    <DroppedFields fields={[r.cor_code ? `COR ${r.cor_code}` : null, `Început ${formatRoDate(r.start_date)}`]} />
                  </td>
                  <td className="px-3 py-2">{r.employee_name}</td>
                  <td className={`px-3 py-2 ${wideColumn}`}>{r.cor_code || "—"}</td>
                  <td className="px-3 py-2 tabular-nums">{roAmount(r.gross_salary)} lei</td>
                  <td className={`px-3 py-2 tabular-nums ${wideColumn}`}>{formatRoDate(r.start_date)}</td>
                  <td className="px-3 py-2">{r.status}</td>
                  <td className="px-3 py-2">
                    {r.transmitted ? <span className="whitespace-nowrap text-emerald-700">Transmis {(r.transmitted_at ?? "").slice(0, 10)}</span> : <span className="text-amber-700">Netransmis</span>}
                  </td>
                  <td className="px-3 py-2">
                    <div className="flex flex-wrap gap-1">
                      <button type="button" title="Vezi mesajul REGES" className={smallButton} onClick={() => setPreviewId(r.contract_id)}>
                        <Eye className="h-3.5 w-3.5" aria-hidden /> Preview
                      </button>
                      <button type="button" title="Transmite în REGES" className={smallButton} onClick={() => void transmit(r.contract_id)}>
                        <Send className="h-3.5 w-3.5" aria-hidden /> Transmite
                      </button>
                      {!r.transmitted ? (
                        <button type="button" title="Marchează manual transmis (fără API)" aria-label="Marchează manual transmis (fără API)" className={smallButton} onClick={() => void mark(r.contract_id)}>
                          <Check className="h-3.5 w-3.5" aria-hidden />
                        </button>
                      ) : null}
                    </div>
                  </td>
                </tr>
              ))}
            </ListTable>
          )}
        </>
      )}
      {/* The message is read in the dialog, so its failure stands there with its retry. */}
      <PanelDialog open={previewId !== null} onClose={() => setPreviewId(null)} title="Mesaj REGES (preview)" size="lg" reads={previewId === null ? undefined : [preview]} readFallback="Eroare.">
        {() => (
          <>
            <p className="mb-2 text-sm text-slate-600">Exact ce s-ar transmite. Câmpurile marcate _TODO_ se completează/validează din contul tău de test.</p>
            <pre className="max-h-[60vh] overflow-auto rounded-md bg-slate-900 p-3 text-xs text-slate-100" data-testid="reges-preview">
              {previewText(preview.data)}
            </pre>
          </>
        )}
      </PanelDialog>
    </div>
  );
}
