import { apiClient } from "./client";

export interface AssistantTurn {
  role: "user" | "assistant";
  text: string;
}

export interface AssistantProposal {
  endpoint: string;
  payload?: unknown;
}

export interface AssistantAnswer {
  answer: string;
  action?: { label: string; href: string } | null;
  proposal?: AssistantProposal | null;
  data?: Array<Record<string, unknown>> | null;
  used_provider?: string | null;
}

export interface AssistantChatOptions {
  history?: AssistantTurn[];
  context?: unknown;
  model_id?: string | null;
  signal?: AbortSignal;
}

export const assistantApi = {
  chat: (message: string, options: AssistantChatOptions = {}) =>
    apiClient.post<AssistantAnswer>(
      "/assistant/chat",
      { message, history: options.history ?? [], context: options.context, model_id: options.model_id },
      { signal: options.signal },
    ),
  /** Runs a proposal the user confirmed; its endpoint must be a path of the API base. */
  execute: (proposal: AssistantProposal) => {
    if (!proposal.endpoint.startsWith("/") || proposal.endpoint.startsWith("//")) {
      return Promise.reject(new TypeError(`Not an API path: ${proposal.endpoint}`));
    }
    return apiClient.post(proposal.endpoint, proposal.payload);
  },
  ask: (question: string, context?: unknown) =>
    apiClient.post<{ answer: string }>("/assistant/ask", { question, context }),
  status: () => apiClient.get<Record<string, unknown>>("/assistant/status"),
};
