import type { Contract, ContractCreateBody, ContractDocument } from "@/lib/api/contracts";

export type ContractListAction = "edit" | "pdf" | "sign" | "send" | "copy-link" | "cancel" | "trash" | "delete-permanent";

/** The row actions of the contract list, each under the list's own condition. */
export function contractListActions(
  contract: Pick<Contract, "status" | "source_type">,
  options: { canDelete: boolean; inTrash: boolean },
): ContractListAction[] {
  if (options.inTrash) return options.canDelete ? ["delete-permanent"] : [];
  const { status, source_type } = contract;
  const scanned = source_type === "scanned_upload";
  const actions: ContractListAction[] = [];
  if (!scanned && (status === "draft" || status === "pending_company_signature")) actions.push("edit");
  actions.push("pdf");
  if (!scanned) actions.push("sign");
  if (status === "signed_by_company") actions.push("send");
  if (status !== "cancelled") actions.push("copy-link");
  if (status !== "fully_signed" && status !== "cancelled") actions.push("cancel");
  if (options.canDelete) actions.push("trash");
  return actions;
}

export const trashConfirmText = (c: Pick<Contract, "number" | "name">) =>
  `Ești sigur că vrei să ștergi contractul ${c.number} — "${c.name}"?\n\n` +
  `Contractul ajunge în Coș (numărul ${c.number} se eliberează și poate fi reutilizat). ` +
  "De acolo îl poți șterge definitiv sau lăsa pentru audit.";

export const permanentDeleteConfirmText = (c: Pick<Contract, "number" | "name">) =>
  `Ștergi DEFINITIV contractul ${c.number} — "${c.name}"?\n\nAcțiunea este IREVERSIBILĂ — rândul dispare complet din baza de date.`;

export function contractCountText(count: number, inTrash: boolean): string {
  if (inTrash) return count === 0 ? "Coșul e gol" : `${count} contracte șterse`;
  return count === 0 ? "Niciun contract" : `${count} contracte`;
}

/** Adds the files not yet listed: one with the same name and size counts as listed. */
export function addScanFiles<T extends { name: string; size: number }>(listed: readonly T[], chosen: readonly T[]): T[] {
  const out = [...listed];
  for (const file of chosen) {
    if (!out.some((f) => f.name === file.name && f.size === file.size)) out.push(file);
  }
  return out;
}

/** An unreadable value counts as 0. */
export function contractValue(text: string): number {
  const n = Number.parseFloat(text.replace(",", "."));
  return Number.isFinite(n) ? n : 0;
}

export interface NewContractInput {
  clientId: string;
  name: string;
  templateId: string;
  templateContent: unknown;
  value: string;
  currency: string;
  validUntil: string;
  notes: string;
  paperOpen: boolean;
  number: string;
  issueDate: string;
}

export const EMPTY_DOCUMENT: ContractDocument = { type: "doc", content: [{ type: "paragraph" }] };

/** The create body of the new-contract form; only what is set goes along. */
export function newContractBody(input: NewContractInput): ContractCreateBody {
  const content =
    input.templateContent && typeof input.templateContent === "object" && !Array.isArray(input.templateContent)
      ? (input.templateContent as ContractDocument)
      : EMPTY_DOCUMENT;
  const number = input.paperOpen ? input.number.trim() : "";
  return {
    client_id: /^\d+$/.test(input.clientId) ? Number(input.clientId) : input.clientId,
    name: input.name,
    ...(input.templateId ? { template_id: input.templateId } : {}),
    content,
    variables: {},
    ...(number ? { number } : {}),
    ...(input.paperOpen && input.issueDate ? { issue_date: input.issueDate } : {}),
    ...(input.validUntil ? { valid_until: input.validUntil } : {}),
    total_value: contractValue(input.value),
    currency: input.currency,
    ...(input.notes ? { notes: input.notes } : {}),
  };
}
