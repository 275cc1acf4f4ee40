import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export type ApprovalAction = "subcontract" | "cancel_trip" | "return" | "cost_overrun" | "other";

export const approvalKindLabels: Record<ApprovalAction, string> = {
  subcontract: "Subcontractare cursă",
  cancel_trip: "Anulare cursă",
  return: "Retur marfă",
  cost_overrun: "Depășire cost",
  other: "Altă operațiune",
};

export interface ApprovalRequest {
  id: number;
  action: ApprovalAction | string;
  status: "pending" | "approved" | "rejected";
  amount: string | null;
  currency: string;
  reason: string;
  entity_type: string;
  created_at: string;
  decision_reason: string;
}

export const transportApprovalsApi = {
  /** An empty status lists every request. */
  list: (status = "pending") => apiClient.get<ApprovalRequest[]>(`/transport/aprobari${buildQueryString({ status: status || undefined })}`, { expect: "list" }),
  create: (body: Partial<ApprovalRequest>) => apiClient.post<ApprovalRequest>("/transport/aprobari", body, { queueOffline: true }),
  approve: (id: number, decisionReason = "") => apiClient.post<ApprovalRequest>(apiPath`/transport/aprobari/${id}/aproba`, { decision_reason: decisionReason }, { queueOffline: true }),
  reject: (id: number, decisionReason = "") => apiClient.post<ApprovalRequest>(apiPath`/transport/aprobari/${id}/respinge`, { decision_reason: decisionReason }, { queueOffline: true }),
};
