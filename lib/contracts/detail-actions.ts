import type { Contract, ContractStatus } from "@/lib/api/contracts";

export type ContractDetailAction = "edit" | "pdf" | "edit-data" | "sign" | "replace" | "send" | "unsign" | "copy-link" | "addendum" | "delete";

const CLOSED: ContractStatus[] = ["fully_signed", "cancelled", "expired", "deleted"];
const EDITABLE: ContractStatus[] = ["draft", "pending_company_signature"];

/** The detail page's actions, each under its own condition (they differ from the list's). */
export function contractDetailActions(
  c: Pick<Contract, "status" | "kind" | "source_type" | "pdf_unsigned_path" | "pdf_company_signed_path" | "pdf_fully_signed_path">,
): ContractDetailAction[] {
  const out: ContractDetailAction[] = [];
  const addendum = c.kind === "addendum";
  if (EDITABLE.includes(c.status)) out.push("edit");
  if (c.pdf_unsigned_path || c.pdf_company_signed_path || c.pdf_fully_signed_path) out.push("pdf");
  if (c.status !== "deleted" && c.status !== "cancelled") out.push("edit-data");
  if (c.source_type !== "scanned_upload" && !CLOSED.includes(c.status)) out.push("sign");
  if (c.source_type === "digital" && !CLOSED.includes(c.status)) out.push("replace");
  if (c.status === "signed_by_company") out.push("send");
  if (c.status === "signed_by_company" || c.status === "sent_to_client" || c.status === "signed_by_client") out.push("unsign");
  if (c.status !== "cancelled" && c.status !== "deleted") out.push("copy-link");
  if (!addendum && !["cancelled", "expired", "deleted"].includes(c.status)) out.push("addendum");
  if (EDITABLE.includes(c.status) || addendum) out.push("delete");
  return out;
}

export const unsignConfirmText =
  "Scoți semnătura și readuci contractul la ciornă (editabil)?\n\nSemnăturile aplicate până acum se elimină. Folosește doar pentru corecții înainte de finalizare.";

export const detailDeleteConfirmText = (c: Pick<Contract, "kind" | "number" | "name">) =>
  `Ștergi ${c.kind === "addendum" ? "actul adițional" : "contractul"} ${c.number} — "${c.name}"?\n\nSoft-delete: dispare din liste, dar rămâne în arhivă pentru audit.`;

export interface MetaForm {
  clientId: string;
  number: string;
  name: string;
  issueDate: string;
  validUntil: string;
  value: string;
  currency: string;
  notes: string;
}

/** The data dialog's fields as the contract's read fills them. */
export function metaForm(c: Contract): MetaForm {
  return {
    clientId: c.client_id === null || c.client_id === undefined ? "" : String(c.client_id),
    number: c.number ?? "",
    name: c.name ?? "",
    issueDate: (c.issue_date ?? "").slice(0, 10),
    validUntil: (c.valid_until ?? "").slice(0, 10),
    value: c.total_value ?? "",
    currency: c.currency || "RON",
    notes: c.notes ?? "",
  };
}

/** The data dialog's body: number and name trimmed, the issue date only when set, an empty validity clears it. */
export function metaBody(form: MetaForm) {
  const n = Number.parseFloat(form.value.replace(",", "."));
  return {
    client_id: /^\d+$/.test(form.clientId) ? Number(form.clientId) : form.clientId,
    number: form.number.trim(),
    name: form.name.trim(),
    ...(form.issueDate ? { issue_date: form.issueDate } : {}),
    valid_until: form.validUntil || null,
    total_value: Number.isFinite(n) ? n : 0,
    currency: form.currency,
    notes: form.notes,
  };
}
