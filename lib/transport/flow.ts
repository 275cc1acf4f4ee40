import type { BadgeTone } from "@/lib/efactura/status";
import type { ApprovalRequest } from "@/lib/api/transport-approvals";
import type { ReturnStatus } from "@/lib/api/transport-returns";

export const returnStatuses: Array<{ value: ReturnStatus; label: string; tone: BadgeTone }> = [
  { value: "pending", label: "În așteptare", tone: "amber" },
  { value: "approved", label: "Aprobat", tone: "blue" },
  { value: "in_transit", label: "În retur", tone: "indigo" },
  { value: "received", label: "Recepționat", tone: "green" },
  { value: "cancelled", label: "Anulat", tone: "red" },
];

export function returnBadge(status: string): { label: string; tone: BadgeTone } {
  return returnStatuses.find((s) => s.value === status) ?? { label: status, tone: "grey" };
}

export const approvalFilters = [
  { value: "pending", label: "În așteptare" },
  { value: "approved", label: "Aprobate" },
  { value: "rejected", label: "Respinse" },
  { value: "", label: "Toate" },
] as const;

export function approvalsEmptyText(filter: string): string {
  return filter === "pending" ? "Nicio cerere de aprobare în așteptare." : "Nicio cerere de aprobare în acest filtru.";
}

export function approvalTag(status: string): { label: string; tone: BadgeTone } {
  if (status === "approved") return { label: "Aprobată", tone: "green" };
  if (status === "rejected") return { label: "Respinsă", tone: "red" };
  return { label: "În așteptare", tone: "amber" };
}

/** "{amount} {currency}", the blank kept even without a currency; nothing without an amount. */
export function approvalAmount(r: Pick<ApprovalRequest, "amount" | "currency">): string | null {
  return r.amount == null || r.amount === "" ? null : `${r.amount} ${r.currency ?? ""}`;
}
