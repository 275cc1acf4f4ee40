import type { AssistantProposal } from "@/lib/api/assistant";

export type CopilotRole = "user" | "assistant";
export type CopilotStatus = "proposed" | "executed" | "cancelled" | "error";

export interface CopilotMessage {
  id: string;
  role: CopilotRole;
  text: string;
  pending?: boolean;
  action?: { label: string; href: string } | null;
  proposal?: AssistantProposal | null;
  /** Flat records the answer brought, shown as a small table. */
  data?: Array<Record<string, unknown>> | null;
  provider?: string | null;
  status?: CopilotStatus;
}
