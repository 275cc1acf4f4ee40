import type { Contract, ContractDocument, ContractStatus, ContractUpdateBody } from "@/lib/api/contracts";
import { queuedText } from "@/lib/offline/queued-write";

/** Signed, cancelled or expired contracts open read-only. */
export const READ_ONLY_STATUSES: readonly ContractStatus[] = ["fully_signed", "signed_by_company", "sent_to_client", "signed_by_client", "cancelled", "expired"];

export const isReadOnlyStatus = (status: ContractStatus): boolean => READ_ONLY_STATUSES.includes(status);

export interface EditMeta {
  name: string;
  issue_date: string;
  valid_until: string;
  total_value: number;
  currency: string;
  notes: string;
  company_role_label: string;
  client_role_label: string;
}

export function metaFromContract(c: Contract): EditMeta {
  const n = Number.parseFloat(String(c.total_value ?? ""));
  return {
    name: c.name ?? "",
    issue_date: (c.issue_date ?? "").slice(0, 10),
    valid_until: (c.valid_until ?? "").slice(0, 10),
    total_value: Number.isFinite(n) ? n : 0,
    currency: c.currency || "RON",
    notes: c.notes ?? "",
    company_role_label: c.company_role_label || "Furnizor",
    client_role_label: c.client_role_label || "Beneficiar",
  };
}

/** The text compared with the last save to know whether anything changed. */
export const editSnapshot = (content: ContractDocument, meta: EditMeta): string => JSON.stringify({ content, meta });

/** What a save sends: the contract's own name when the form's is empty; empty dates left out. */
export function saveBody(c: Contract, content: ContractDocument, meta: EditMeta): ContractUpdateBody {
  return {
    client_id: c.client_id,
    name: meta.name.trim() ? meta.name : c.name,
    content,
    variables: c.variables ?? {},
    ...(meta.issue_date ? { issue_date: meta.issue_date } : {}),
    ...(meta.valid_until ? { valid_until: meta.valid_until } : {}),
    total_value: meta.total_value,
    currency: meta.currency,
    notes: meta.notes,
    company_role_label: meta.company_role_label,
    client_role_label: meta.client_role_label,
  };
}

/** `queued`: the outbox holds the save; it is not "saved" until the service took it. */
export type SaveStatus = { kind: "idle" } | { kind: "dirty" } | { kind: "saving" } | { kind: "saved"; at: Date } | { kind: "queued" } | { kind: "error" };

export function saveStatusText(status: SaveStatus): string {
  switch (status.kind) {
    case "saving":
      return "Se salvează...";
    case "saved":
      return `Salvat la ${status.at.toLocaleTimeString("ro-RO", { hour: "2-digit", minute: "2-digit" })}`;
    case "queued":
      return queuedText("contractul");
    case "dirty":
      return "Modificat (autosave în max 30s)";
    case "error":
      return "Eroare la salvare";
    default:
      return "";
  }
}

export const variableGroups: Array<{ title: string; items: Array<[string, string]> }> = [
  {
    title: "Client",
    items: [
      ["client.denumire", "Denumire client"],
      ["client.cui", "CUI"],
      ["client.nr_reg_com", "Nr. Reg. Comerțului"],
      ["client.adresa", "Adresă sediu"],
      ["client.email", "Email"],
      ["client.telefon", "Telefon"],
      ["client.reprezentant", "Reprezentant legal"],
      ["client.banca", "Bancă"],
      ["client.iban", "IBAN"],
    ],
  },
  {
    title: "Firma mea",
    items: [
      ["company.denumire", "Denumire firmă"],
      ["company.cui", "CUI"],
      ["company.nr_reg_com", "Nr. Reg. Comerțului"],
      ["company.adresa", "Adresă sediu"],
      ["company.email", "Email"],
      ["company.telefon", "Telefon"],
      ["company.reprezentant", "Administrator"],
      ["company.banca", "Bancă"],
      ["company.iban", "IBAN"],
    ],
  },
  {
    title: "Contract",
    items: [
      ["contract.numar", "Număr contract"],
      ["contract.data", "Data emiterii"],
      ["contract.valabil_pana", "Valabil până la"],
      ["contract.valoare", "Valoare totală"],
      ["contract.moneda", "Moneda"],
    ],
  },
  {
    title: "Ofertă sursă",
    items: [
      ["offer.numar", "Număr ofertă"],
      ["offer.data", "Data ofertă"],
      ["offer.total", "Total ofertă"],
    ],
  },
];
