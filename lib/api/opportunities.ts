import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";
import { declareRecordReads } from "@/lib/offline/record-reads";

export type OpportunityStage = "lead" | "qualified" | "proposal" | "negotiation" | "won" | "lost";

export const OPPORTUNITY_STAGES: readonly OpportunityStage[] = ["lead", "qualified", "proposal", "negotiation", "won", "lost"];

export const opportunityStageLabels: Record<OpportunityStage, string> = {
  lead: "Lead nou",
  qualified: "Calificat",
  proposal: "Propunere",
  negotiation: "Negociere",
  won: "Câștigată",
  lost: "Pierdută",
};

export interface OpportunityAssignee {
  user_id: number;
  name: string;
}

export interface Opportunity {
  id: number;
  title: string;
  description?: string | null;
  notes?: string | null;
  client_id?: number | null;
  client_name?: string | null;
  lead_name?: string | null;
  lead_email?: string | null;
  estimated_value: string | number;
  currency: string;
  probability: number;
  stage: OpportunityStage;
  source?: string | null;
  expected_close_date?: string | null;
  converted_offer_id?: number | null;
  assigned_to_name?: string | null;
  assignees?: OpportunityAssignee[];
}

export type HealthBand = "green" | "amber" | "red";

export const healthBandLabels: Record<HealthBand, string> = {
  green: "Sănătoasă",
  amber: "Atenție",
  red: "În pericol",
};

export type ActionPriority = "high" | "medium" | "low";

export interface OpportunityHealth {
  id: number;
  score: number;
  headline: string;
  band: HealthBand;
  factors: { label: string; impact: number | string }[];
  is_stagnant: boolean;
  days_inactive: number;
  top_action?: string | null;
  next_actions: { key: string; label: string; reason: string; priority: ActionPriority }[];
}

/** One stage of the sales pipeline with its deals. */
export interface PipelineStageSummary {
  stage: OpportunityStage;
  label: string;
  count: number;
  total_value: string;
}

export interface PipelineMetrics {
  open_value: string | number;
  open_count: number;
  weighted_value: string | number;
  win_rate: number;
  won_count: number;
  lost_count: number;
  stagnant_count: number;
  avg_health: number;
}

export interface OpportunityComment {
  id: number;
  author: string;
  created_at: string;
  body: string;
}

export interface OpportunityCreate {
  title: string;
  client_id?: number;
  lead_name: string;
  lead_email?: string;
  estimated_value: number | null;
  probability?: number;
  stage: OpportunityStage;
  source: string;
  description?: string;
}

export interface OpportunityUpdate {
  title: string;
  estimated_value: number;
  probability: number;
  stage: OpportunityStage;
  expected_close_date?: string;
  source: string;
  description: string;
  notes: string;
}

export const opportunitiesApi = {
  list: (params: { limit?: number } = {}) => apiClient.get<ListResponse<Opportunity>>(`/oportunitati${buildQueryString(params)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number | string) => apiClient.get<Opportunity>(apiPath`/oportunitati/${id}`, { expect: { object: { id: "number", title: "text", estimated_value: "number", currency: "text" } } }),
  create: (body: OpportunityCreate) => apiClient.post<Opportunity>("/oportunitati", body, { queueOffline: true }),
  update: (id: number | string, body: OpportunityUpdate) => apiClient.patch<Opportunity>(apiPath`/oportunitati/${id}`, body, { queueOffline: true }),
  updateStage: (id: number | string, stage: OpportunityStage) => apiClient.patch<Opportunity>(apiPath`/oportunitati/${id}/stage`, { stage }, { queueOffline: true }),
  remove: (id: number | string) => apiClient.delete<unknown>(apiPath`/oportunitati/${id}`, { queueOffline: true }),
  convertToOffer: (id: number | string) => apiClient.post<{ offer_number: string; offer_id?: number }>(apiPath`/oportunitati/${id}/convert-to-offer`, undefined, { queueOffline: false }),
  startProject: (id: number | string) => apiClient.post<{ code: string; project_id: number }>(apiPath`/oportunitati/${id}/start-project`, {}, { queueOffline: true }),
  comments: (id: number | string) => apiClient.get<OpportunityComment[]>(apiPath`/oportunitati/${id}/comentarii`, { expect: "list" }),
  addComment: (id: number | string, body: string) => apiClient.post<OpportunityComment>(apiPath`/oportunitati/${id}/comentarii`, { body }, { queueOffline: true }),
  deleteComment: (id: number | string, commentId: number | string) =>
    apiClient.delete<unknown>(apiPath`/oportunitati/${id}/comentarii/${commentId}`, { queueOffline: true }),
  addAssignee: (id: number | string, user_id: number) => apiClient.post<unknown>(apiPath`/oportunitati/${id}/assignees`, { user_id }, { queueOffline: true }),
  removeAssignee: (id: number | string, user_id: number) => apiClient.delete<unknown>(apiPath`/oportunitati/${id}/assignees/${user_id}`, { queueOffline: true }),
  pipelineSummary: () => apiClient.get<PipelineStageSummary[]>("/oportunitati/pipeline-summary", { expect: "list" }),
  metrics: () => apiClient.get<PipelineMetrics>("/oportunitati/metrics", { expect: { object: { open_value: "number", open_count: "number", weighted_value: "number", win_rate: "number" } } }),
  health: () => apiClient.get<OpportunityHealth[]>("/oportunitati/health", { expect: "list" }),
  getHealth: (id: number | string) => apiClient.get<OpportunityHealth>(apiPath`/oportunitati/${id}/health`, { expect: { object: { id: "number", score: "number", headline: "text", band: "text" } } }),
  aiSummary: (id: number | string) => apiClient.post<{ text: string }>(apiPath`/oportunitati/${id}/ai-summary`, {}, { queueOffline: false }),
};

// A stage change is a field of the deal, written on a path of its own.
declareRecordReads("/oportunitati", { parts: ["stage"] });
