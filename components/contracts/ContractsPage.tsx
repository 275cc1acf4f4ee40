"use client";

import { Fragment, useDeferredValue, useState } from "react";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { FileText, Link2, Ban, Pencil, PenLine, Plus, Send, Trash2, Upload } from "lucide-react";
import { toast } from "sonner";
import { primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { clientsApi, clientsPickerQueryKey } from "@/lib/api/clients";
import { contractDownloadPath, contractsApi, contractTemplatesApi, type Contract } from "@/lib/api/contracts";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { errorText } from "@/lib/api/error-text";
import { useAuthStore, useHasPermission } from "@/lib/auth/store";
import { contractCountText, contractListActions, permanentDeleteConfirmText, trashConfirmText, type ContractListAction } from "@/lib/contracts/list-actions";
import { formatMoney } from "@/lib/format/money";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { publicOrigin } from "@/lib/ui/public-origin";
import { usePagination } from "@/lib/ui/use-pagination";
import { ContractStatusBadge } from "./ContractStatusBadge";
import { startSave } from "@/components/ui/use-save-action";

// Loaded on first use: the list itself needs none of them.
const ContractSigningDialog = dynamic(() => import("./ContractSigningDialog").then((m) => m.ContractSigningDialog), { ssr: false });
const NewContractForm = dynamic(() => import("./NewContractForm").then((m) => m.NewContractForm), { ssr: false });
const ScannedContractDialog = dynamic(() => import("./ScannedContractDialog").then((m) => m.ScannedContractDialog), { ssr: false });

const HEADERS = ["Nr contract", "Nume", "Client", "Valoare", "Data", "Status", "Sursă", "Acțiuni"] as const;

const ACTION_TEXT: Record<ContractListAction, string> = {
  edit: "Editează",
  pdf: "Descarcă PDF",
  sign: "Semnează",
  send: "Trimite client",
  "copy-link": "Copiază link public",
  cancel: "Anulează",
  trash: "Șterge",
  "delete-permanent": "Șterge definitiv",
};

const ACTION_ICON: Record<ContractListAction, typeof FileText> = {
  edit: Pencil,
  pdf: FileText,
  sign: PenLine,
  send: Send,
  "copy-link": Link2,
  cancel: Ban,
  trash: Trash2,
  "delete-permanent": Trash2,
};

const formatDate = (value?: string | null) => (value ? new Date(`${value.slice(0, 10)}T00:00:00`).toLocaleDateString("ro-RO") : "—");

export function ContractsPage() {
  const router = useRouter();
  const searchParams = useSearchParams();
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const canDelete = useHasPermission("contracte:delete");

  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const [trash, setTrash] = useState(false);
  const inTrash = trash && canDelete;
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search, inTrash] });

  const list = useQuery({
    queryKey: ["contracte", companyId, page, perPage, search, inTrash],
    queryFn: () =>
      contractsApi.list({
        q: search || undefined,
        limit: perPage,
        offset,
        ...(inTrash ? { status: "deleted", include_deleted: true } : {}),
      }),
    enabled: companyId !== null,
    staleTime: 0,
    refetchOnMount: "always",
    placeholderData: keepPreviousData,
  });
  const clients = useQuery({
    queryKey: clientsPickerQueryKey,
    queryFn: () => clientsApi.list({ is_active: true, limit: 500 }),
    staleTime: 300_000,
  });
  const templates = useQuery({
    queryKey: ["contract-templates"],
    queryFn: () => contractTemplatesApi.list({ is_active: true }),
    staleTime: 300_000,
  });

  const templateParam = searchParams.get("template") ?? "";
  const [formOpen, setFormOpen] = useState(Boolean(templateParam));
  const [scanOpen, setScanOpen] = useState(false);
  const [signing, setSigning] = useState<Contract | null>(null);
  const [running, setRunning] = useState<string | null>(null);

  const rows = list.data?.items ?? [];
  const total = list.data?.count ?? 0;
  const reload = () => queryClient.invalidateQueries({ queryKey: ["contracte"] });

  const write = async (key: string, call: () => Promise<unknown>, success: string, failure: string) => {
    if (running) return;
    setRunning(key);
    const outcome = startSave();
    try {
      await call();
      outcome.done(success);
      await reload();
    } catch (error) {
      toast.error(errorText(error, failure));
    } finally {
      setRunning(null);
    }
  };

  const act = async (action: ContractListAction, contract: Contract) => {
    switch (action) {
      case "edit":
        router.push(`/contracte/${encodeURIComponent(contract.id)}/edit`);
        return;
      case "pdf":
        try {
          await downloadAuthenticatedFile(contractDownloadPath(contract.id));
        } catch {
          toast.error("Eroare la deschiderea PDF.");
        }
        return;
      case "sign":
        setSigning(contract);
        return;
      case "send":
        return write(`send-${contract.id}`, () => contractsApi.sendToClient(contract.id), "Contract trimis clientului. Link portal generat.", "Trimitere eșuată.");
      case "copy-link":
        try {
          await navigator.clipboard.writeText(`${publicOrigin()}/c/${contract.client_portal_token ?? ""}`);
          toast.success("Link portal client copiat în clipboard.");
        } catch {
          toast.error("Nu am putut copia linkul.");
        }
        return;
      case "cancel":
        if (!(await confirmDialog(`Anulezi contractul ${contract.number}?`, { danger: true }))) return;
        return write(`cancel-${contract.id}`, () => contractsApi.cancel(contract.id), "Contract anulat.", "Anulare eșuată.");
      case "trash":
        if (!(await confirmDialog(trashConfirmText(contract), { danger: true }))) return;
        return write(`trash-${contract.id}`, () => contractsApi.softDelete(contract.id), "Contract șters.", "Ștergere eșuată.");
      case "delete-permanent":
        if (!(await confirmDialog(permanentDeleteConfirmText(contract), { danger: true }))) return;
        return write(`delete-${contract.id}`, () => contractsApi.hardDelete(contract.id), "Contract șters definitiv.", "Ștergere definitivă eșuată.");
    }
  };

  const actionsOf = (contract: Contract) => contractListActions(contract, { canDelete, inTrash });

  const actionButtons = (contract: Contract, withText: boolean) =>
    actionsOf(contract).map((action) => {
      const Icon = ACTION_ICON[action];
      const label = ACTION_TEXT[action];
      return (
        <button
          key={action}
          type="button"
          title={label}
          aria-label={withText ? undefined : `${label} ${contract.number}`}
          disabled={running !== null}
          onClick={() => void act(action, contract)}
          className={
            withText
              ? "rounded-md border border-slate-300 px-2 py-1 text-xs text-slate-700 hover:bg-slate-50 disabled:opacity-50"
              : "rounded p-1 text-slate-600 hover:bg-slate-100 disabled:opacity-50"
          }
        >
          {withText ? label : <Icon className="h-4 w-4" aria-hidden />}
        </button>
      );
    });

  const contractHref = (id: string) => `/contracte/${encodeURIComponent(id)}`;

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-slate-900">{inTrash ? "Contracte — Coș" : "Contracte"}</h1>
          <p className="text-sm text-slate-600">{list.data ? contractCountText(total, inTrash) : " "}</p>
        </div>
        <div className="flex flex-wrap gap-2">
          {canDelete ? (
            <button
              type="button"
              className={secondaryButton}
              title="Contracte șterse — de aici le poți șterge definitiv"
              onClick={() => setTrash((on) => !on)}
            >
              <Trash2 className="h-4 w-4" aria-hidden />
              {inTrash ? "Înapoi la contracte" : "Coș (șterse)"}
            </button>
          ) : null}
          <Link href="/sabloane-contracte" className={secondaryButton}>
            Șabloane
          </Link>
          <button type="button" className={secondaryButton} onClick={() => setScanOpen(true)}>
            <Upload className="h-4 w-4" aria-hidden /> Încarcă contract scanat
          </button>
          <button type="button" className={primaryButton} onClick={() => setFormOpen((open) => !open)}>
            <Plus className="h-4 w-4" aria-hidden /> Adaugă contract
          </button>
        </div>
      </header>

      {formOpen ? (
        <NewContractForm
          clients={clients.data?.items ?? []}
          templates={templates.data?.items ?? []}
          reads={[clients, templates]}
          initialTemplateId={templateParam || undefined}
          onClose={() => setFormOpen(false)}
          onCreated={(id) => {
            setFormOpen(false);
            void reload();
            router.push(`/contracte/${encodeURIComponent(id)}/edit`);
          }}
        />
      ) : null}

      <SearchField value={typed} onChange={setTyped} placeholder="Caută după număr, nume sau client..." label="Caută contracte" />

      {list.isError ? (
        <ReadFailure lead="Eroare: " error={list.error} fallback="Necunoscută" onRetry={() => list.refetch()} />
      ) : null}

      {/* The eight columns fit from the extra-large breakpoint on; smaller windows get the cards. */}
      <div className="hidden xl:block">
        <ListTable headers={HEADERS}>
          {rows.map((contract) => (
            <Fragment key={contract.id}>
              <tr>
                <td className="px-3 py-2 font-medium">
                  <Link href={contractHref(contract.id)} className="text-blue-700 hover:underline">
                    {contract.number}
                  </Link>
                </td>
                <td className="px-3 py-2">
                  <Link href={contractHref(contract.id)} className="hover:underline">
                    {contract.name}
                  </Link>
                </td>
                <td className="px-3 py-2">{contract.client_name_snapshot ?? ""}</td>
                <td className="whitespace-nowrap px-3 py-2">{formatMoney(contract.total_value, contract.currency)}</td>
                <td className="whitespace-nowrap px-3 py-2">{formatDate(contract.issue_date)}</td>
                <td className="px-3 py-2">
                  <ContractStatusBadge status={contract.status} />
                </td>
                <td className="whitespace-nowrap px-3 py-2">{contract.source_type === "scanned_upload" ? "📎 Scanat" : "💻 Digital"}</td>
                <td className="px-3 py-2">
                  <div className="flex flex-wrap gap-0.5">{actionButtons(contract, false)}</div>
                </td>
              </tr>
              {(contract.addenda ?? []).map((addendum) => (
                <tr key={addendum.id} className="bg-slate-50/60 text-xs">
                  <td className="px-3 py-1.5 pl-6">
                    {addendum.number} <span className="ml-1 rounded bg-indigo-100 px-1 text-indigo-800">Act adițional</span>
                  </td>
                  <td className="px-3 py-1.5">{addendum.name}</td>
                  <td className="px-3 py-1.5 text-slate-500" colSpan={3}>
                    parte din {contract.number}
                  </td>
                  <td className="px-3 py-1.5">
                    <ContractStatusBadge status={addendum.status} />
                  </td>
                  <td className="px-3 py-1.5" colSpan={2}>
                    <Link href={contractHref(addendum.id)} className="text-blue-700 hover:underline">
                      Deschide
                    </Link>
                  </td>
                </tr>
              ))}
            </Fragment>
          ))}
        </ListTable>
      </div>

      <ul className="space-y-2 xl:hidden" aria-label="Contracte">
        {rows.map((contract) => (
          <li key={contract.id} className="rounded-xl border border-slate-200 bg-white p-3 text-sm">
            <div className="flex items-start justify-between gap-2">
              <Link href={contractHref(contract.id)} className="font-medium text-blue-700">
                {contract.number} · {contract.name}
              </Link>
              <ContractStatusBadge status={contract.status} />
            </div>
            <p className="text-slate-600">
              {contract.client_name_snapshot ?? ""} · {formatMoney(contract.total_value, contract.currency)} · {formatDate(contract.issue_date)} ·{" "}
              {contract.source_type === "scanned_upload" ? "📎 Scanat" : "💻 Digital"}
            </p>
            <div className="mt-2 flex flex-wrap gap-1">{actionButtons(contract, true)}</div>
            {(contract.addenda ?? []).length > 0 ? (
              <div className="mt-2 border-t border-slate-100 pt-2">
                <p className="text-xs font-medium text-slate-500">Acte adiționale</p>
                {(contract.addenda ?? []).map((addendum) => (
                  <div key={addendum.id} className="flex flex-wrap items-center gap-x-2 gap-y-0.5 py-0.5 text-xs" data-testid="addendum-card-row">
                    <span>{addendum.number}</span>
                    <span className="rounded bg-indigo-100 px-1 text-indigo-800">Act adițional</span>
                    <span className="text-slate-600">{addendum.name}</span>
                    <span className="text-slate-500">parte din {contract.number}</span>
                    <ContractStatusBadge status={addendum.status} />
                    <Link href={contractHref(addendum.id)} className="text-blue-700 hover:underline">
                      Deschide
                    </Link>
                  </div>
                ))}
              </div>
            ) : null}
          </li>
        ))}
      </ul>

      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />

      {scanOpen ? <ScannedContractDialog open={scanOpen} onClose={() => setScanOpen(false)} clients={clients.data?.items ?? []} reads={[clients]} onUploaded={() => void reload()} /> : null}
      {signing ? <ContractSigningDialog
        contract={signing}
        onClose={() => setSigning(null)}
        onSigned={() => {
          setSigning(null);
          void reload();
        }}
      /> : null}
    </div>
  );
}
