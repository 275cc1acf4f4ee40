import type { EfacturaStatus } from "@/lib/api/invoices";

/** Where an invoice stands in the tax authority's e-invoicing system; the service moves it. */
export type { EfacturaStatus };

export const EFACTURA_STATUSES: readonly EfacturaStatus[] = ["not_sent", "pending", "uploaded", "validated", "rejected", "error"];

export function isEfacturaStatus(value: unknown): value is EfacturaStatus {
  return typeof value === "string" && (EFACTURA_STATUSES as readonly string[]).includes(value);
}

/** Labels of the status dialog. */
export const efacturaDialogStatusLabels: Record<EfacturaStatus, string> = {
  not_sent: "Netrimisă",
  pending: "În așteptare",
  uploaded: "Încărcată la ANAF",
  validated: "Validată ANAF",
  rejected: "Respinsă ANAF",
  error: "Eroare",
};

/** Labels of the /e-factura page. */
export const efacturaPageStatusLabels: Record<EfacturaStatus, string> = {
  not_sent: "Netrimisă",
  pending: "În așteptare",
  uploaded: "Încărcată ANAF",
  validated: "Validată ANAF",
  rejected: "Respinsă",
  error: "Eroare",
};

/** The short labels of the invoice list. */
export const efacturaListStatusLabels: Record<EfacturaStatus, string> = {
  not_sent: "Ne-trimis",
  pending: "În așteptare",
  uploaded: "Încărcat",
  validated: "Trimis",
  rejected: "Respins",
  error: "Eroare",
};

export type BadgeTone =
  | "grey"
  | "amber"
  | "blue"
  | "emerald"
  | "red"
  | "light"
  | "dark-green"
  | "light-green"
  | "light-red"
  | "sky"
  | "light-sky"
  | "orange"
  | "rose"
  | "indigo"
  | "teal"
  | "dark-grey"
  | "green";

export const efacturaStatusTones: Record<EfacturaStatus, BadgeTone> = {
  not_sent: "grey",
  pending: "amber",
  uploaded: "blue",
  validated: "emerald",
  rejected: "red",
  error: "red",
};

/** The label of a value from the service; an unknown one reads as not sent. */
export function efacturaLabel(labels: Record<EfacturaStatus, string>, value: unknown): string {
  return labels[isEfacturaStatus(value) ? value : "not_sent"];
}

/** ANAF is still processing: the open dialog asks again. */
export function isAwaitingAnaf(status: unknown): boolean {
  return status === "pending" || status === "uploaded";
}

/** The invoice may be (re)sent; an unknown value offers no sending. */
export function canSendToAnaf(status: unknown): boolean {
  return status === "not_sent" || status === "rejected" || status === "error";
}

export function isResend(status: unknown): boolean {
  return status === "rejected" || status === "error";
}

/** ANAF's answer archive exists. */
export function hasAnafAnswer(status: unknown): boolean {
  return status === "validated" || status === "rejected";
}

/** Deletion for good is possible only before the invoice was reported; none from the service means not reported. */
export function isUnreported(status: unknown): boolean {
  return status === undefined || status === null || status === "not_sent";
}

/** A storno whose original never reached ANAF: sending it is usually a mistake. */
export function isStornoOfUnreported(answer: { is_storno?: boolean | null; original_in_spv?: boolean | null }): boolean {
  return answer.is_storno === true && answer.original_in_spv === false;
}
