"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { gateReads } from "@/components/ui/read-gate";
import { ArrowLeft } from "lucide-react";
import { toast } from "sonner";
import { primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { contractDownloadPath, contractsApi, type Contract } from "@/lib/api/contracts";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { detailPlainText } from "@/lib/contracts/content-text";
import { contractDetailActions, detailDeleteConfirmText, unsignConfirmText, type ContractDetailAction } from "@/lib/contracts/detail-actions";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { publicOrigin } from "@/lib/ui/public-origin";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { ContractStatusBadge } from "./ContractStatusBadge";
import { useSingleFlight } from "./use-single-flight";
import { saveAndTell } from "@/components/ui/use-save-action";

// The side panels and the dialogs load after the contract itself.
const AgendaTasksPanel = dynamic(() => import("@/components/agenda/AgendaTasksPanel").then((m) => m.AgendaTasksPanel), { ssr: false });
const ContractCommentsPanel = dynamic(() => import("./ContractCommentsPanel").then((m) => m.ContractCommentsPanel), { ssr: false });
const ContractVersionsPanel = dynamic(() => import("./ContractVersionsPanel").then((m) => m.ContractVersionsPanel), { ssr: false });
const ContractSigningDialog = dynamic(() => import("./ContractSigningDialog").then((m) => m.ContractSigningDialog), { ssr: false });
const MetaDialog = dynamic(() => import("./ContractDetailDialogs").then((m) => m.MetaDialog), { ssr: false });
const ReplaceDialog = dynamic(() => import("./ContractDetailDialogs").then((m) => m.ReplaceDialog), { ssr: false });

const roDate = (value?: string | null) => (value ? new Date(`${value.slice(0, 10)}T00:00:00`).toLocaleDateString("ro-RO") : "");
const contractHref = (id: string) => `/contracte/${encodeURIComponent(id)}`;

const LABELS: Record<ContractDetailAction, string> = {
  edit: "Editează",
  pdf: "Descarcă PDF",
  "edit-data": "Editează date",
  sign: "Semnează",
  replace: "Înlocuiește cu scan semnat",
  send: "Trimite la client",
  unsign: "Scoate semnătura",
  "copy-link": "Copiază link",
  addendum: "Adaugă act adițional",
  delete: "Șterge",
};

export function ContractDetailPage() {
  const id = usePathSegment(1);
  const contract = useQuery({ queryKey: ["contract", id], queryFn: () => contractsApi.get(id), staleTime: 30_000, enabled: Boolean(id) && id !== "_" });
  const blocked = gateReads(Boolean(id) && id !== "_" ? [contract] : [], { fallback: "Contract negăsit sau eroare la încărcare.", loading: <p className="text-sm text-slate-600">Se încarcă contractul...</p>, notFound: <p className="text-sm text-slate-600">Contract negăsit sau eroare la încărcare.</p> });
  if (blocked !== null) return <>{blocked}</>;
  if (!contract.data) return <p className="text-sm text-slate-600">Contract negăsit sau eroare la încărcare.</p>;
  return <ContractDetail contract={contract.data} />;
}

function ContractDetail({ contract: c }: { contract: Contract }) {
  const router = useRouter();
  const queryClient = useQueryClient();
  const [signing, setSigning] = useState(false);
  const [editingData, setEditingData] = useState(false);
  const [replacing, setReplacing] = useState(false);
  const { busy, run: guarded } = useSingleFlight();
  const actions = contractDetailActions(c);
  const kindText = c.kind === "addendum" ? "actul adițional" : "contractul";

  const reload = () =>
    Promise.all([queryClient.invalidateQueries({ queryKey: ["contract", c.id] }), queryClient.invalidateQueries({ queryKey: ["contracte"] })]);


  const act = (action: ContractDetailAction) =>
    guarded(async () => {
      switch (action) {
        case "edit":
          router.push(`${contractHref(c.id)}/edit`);
          return;
        case "pdf":
          try {
            await downloadAuthenticatedFile(contractDownloadPath(c.id));
          } catch {
            toast.error("Eroare la deschiderea PDF.");
          }
          return;
        case "edit-data":
          setEditingData(true);
          return;
        case "sign":
          setSigning(true);
          return;
        case "replace":
          setReplacing(true);
          return;
        case "send":
          await saveAndTell(async (done) => {
            await contractsApi.sendToClient(c.id);
            done("Trimis clientului. Link portal generat.");
            await reload();
          }, "Trimitere eșuată.");
          return;
        case "unsign":
          if (!(await confirmDialog(unsignConfirmText, { danger: true }))) return;
          await saveAndTell(async (done) => {
            await contractsApi.unsign(c.id);
            done("Semnătura a fost scoasă. Contractul e din nou ciornă, editabil.");
            await reload();
          }, "Nu am putut scoate semnătura.");
          return;
        case "copy-link":
          try {
            await navigator.clipboard.writeText(`${publicOrigin()}/c/${c.client_portal_token ?? ""}`);
            toast.success("Link public portal client copiat în clipboard.");
          } catch {
            toast.error("Nu am putut copia linkul.");
          }
          return;
        case "addendum":
          await saveAndTell(async (done) => {
            const created = await contractsApi.createAddendum(c.id);
            done(`Act adițional ${created.number} creat.`);
            await reload();
            router.push(`${contractHref(String(created.id))}/edit`);
          }, "Nu am putut crea actul adițional.");
          return;
        case "delete":
          if (!(await confirmDialog(detailDeleteConfirmText(c), { danger: true }))) return;
          await saveAndTell(async (done) => {
            await contractsApi.softDelete(c.id);
            done("Contract șters.");
            await queryClient.invalidateQueries({ queryKey: ["contracte"] });
            router.push(c.kind === "addendum" && c.parent_contract_id ? contractHref(c.parent_contract_id) : "/contracte");
          }, "Ștergere eșuată.");
          return;
      }
    });

  const text = detailPlainText(c.content);
  const signed = c.signature_company_format && c.signature_company_format !== "none";
  const clientSigned = c.signature_client_format && c.signature_client_format !== "none";

  return (
    <div className="grid gap-4 lg:grid-cols-[minmax(0,1fr)_20rem]">
      <div className="min-w-0 space-y-4">
        <Link href="/contracte" className="inline-flex items-center gap-1 text-sm text-slate-600 hover:text-slate-900">
          <ArrowLeft className="h-4 w-4" aria-hidden /> Contracte
        </Link>
        <header className="space-y-1">
          <div className="flex flex-wrap items-center gap-2">
            <h1 className="text-2xl font-semibold text-slate-900">{c.number}</h1>
            <ContractStatusBadge status={c.status} variant="detail" />
            {c.kind === "addendum" ? (
              <>
                <span className="rounded bg-indigo-100 px-1.5 text-xs text-indigo-800">Act adițional</span>
                {c.parent_contract_id ? (
                  <Link href={contractHref(c.parent_contract_id)} className="text-sm text-blue-700 hover:underline">
                    la {c.parent_number}
                  </Link>
                ) : null}
              </>
            ) : null}
          </div>
          <p className="text-lg text-slate-800">{c.name}</p>
          <p className="text-sm text-slate-600">
            {c.client_name_snapshot ?? ""} {c.issue_date ? `· ${roDate(c.issue_date)}` : ""} {c.valid_until ? `· valabil până ${roDate(c.valid_until)}` : ""}
          </p>
        </header>
        <div className="flex flex-wrap gap-2">
          {actions.map((action) => (
            <button key={action} type="button" disabled={busy} className={action === "sign" ? primaryButton : secondaryButton} onClick={() => void act(action)}>
              {LABELS[action]}
            </button>
          ))}
        </div>
        {c.sent_to_client_at && c.client_email_snapshot ? <p className="text-sm text-slate-600">Trimis la {c.client_email_snapshot}</p> : null}

        {(c.addenda ?? []).length > 0 ? (
          <section className="rounded-xl border border-slate-200 bg-white p-4">
            <h2 className="mb-2 font-semibold">Acte adiționale ({c.addenda!.length})</h2>
            <ul className="space-y-1 text-sm">
              {c.addenda!.map((a) => (
                <li key={a.id}>
                  <Link href={contractHref(a.id)} className="flex items-center gap-2 hover:underline">
                    <span className="font-medium">{a.number}</span>
                    <span>{a.name}</span>
                    <ContractStatusBadge status={a.status} variant="detail" />
                  </Link>
                </li>
              ))}
            </ul>
          </section>
        ) : null}

        <section className="rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="mb-2 font-semibold">Conținut contract</h2>
          {text ? (
            <div data-testid="contract-text" className="whitespace-pre-wrap text-sm text-slate-800">
              {text}
            </div>
          ) : (
            <p className="text-sm text-slate-500">Contract gol. Folosește pagina Editor pentru a adăuga conținut.</p>
          )}
        </section>

        {signed || clientSigned ? (
          <section className="rounded-xl border border-slate-200 bg-white p-4 text-sm">
            <h2 className="mb-2 font-semibold">Semnături</h2>
            <p>
              Firmă: {signed ? `${c.signature_company_format} · ${c.signed_company_at ? new Date(c.signed_company_at).toLocaleString("ro-RO") : ""}` : "Nesemnat"}
            </p>
            <p>
              Client: {clientSigned ? `${c.signature_client_format} · ${c.signed_client_at ? new Date(c.signed_client_at).toLocaleString("ro-RO") : ""}` : "Nesemnat"}
            </p>
          </section>
        ) : null}
      </div>

      <aside className="space-y-4">
        <AgendaTasksPanel entityType="contract" entityId={c.id} entityLabel={c.number && c.name ? `${c.number} · ${c.name}` : "Contract"} route="/contracte" />
        <div className="rounded-xl border border-slate-200 bg-white p-4">
          <ContractVersionsPanel contractId={c.id} />
        </div>
        <div className="rounded-xl border border-slate-200 bg-white p-4">
          <ContractCommentsPanel contractId={c.id} />
        </div>
      </aside>

      {signing ? <ContractSigningDialog
        contract={c}
        onClose={() => setSigning(false)}
        onSigned={() => {
          setSigning(false);
          void reload();
        }}
      /> : null}
      {editingData ? <MetaDialog contract={c} onClose={() => setEditingData(false)} onSaved={reload} /> : null}
      {replacing ? <ReplaceDialog open={replacing} contract={c} kindText={kindText} onClose={() => setReplacing(false)} onReplaced={reload} /> : null}
    </div>
  );
}
