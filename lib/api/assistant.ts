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

/** The answer to a help question asked with excerpts of the guide. */
export interface AssistantHelpAnswer {
  answer: string;
  used_provider?: string | null;
  from_cache?: boolean;
  action?: { label: string; href: string } | null;
  sources?: unknown;
}

export interface AssistantChatOptions {
  history?: AssistantTurn[];
  context?: unknown;
  model_id?: string | null;
  signal?: AbortSignal;
}

// C0 controls, DEL and C1 controls: the URL parser drops some of them silently.
const CONTROL_CHARACTERS = /[\u0000-\u001f\u007f-\u009f]/;

/**
 * True for a path under the API base that an assistant proposal may call: one leading "/" (so no
 * scheme and no other host), no "..", plain or percent-encoded, which the URL parser would resolve
 * out of the API base, no backslash and no control character.
 */
export function isRelativeApiPath(endpoint: unknown): endpoint is string {
  if (typeof endpoint !== "string" || !endpoint.startsWith("/") || endpoint.startsWith("//")) return false;
  if (endpoint.includes("\\") || CONTROL_CHARACTERS.test(endpoint)) return false;
  return !endpoint.replace(/%2e/gi, ".").includes("..");
}

export const assistantApi = {
  chat: (message: string, options: AssistantChatOptions = {}) =>
    apiClient.post<AssistantAnswer>(
      "/assistant/chat",
      { message, history: options.history ?? [], context: options.context, model_id: options.model_id },
      // An answer is wanted now: a question never waits in the offline outbox.
      { signal: options.signal, queueOffline: false, changesData: false },
    ),
  /** Runs a proposal the user confirmed; its endpoint must be a path of the API base. */
  execute: (proposal: AssistantProposal) => {
    if (!isRelativeApiPath(proposal.endpoint)) {
      return Promise.reject(new TypeError(`Not an API path: ${String(proposal.endpoint)}`));
    }
    // Confirmed now, run now: "Executat." must not stand for a write merely queued offline.
    return apiClient.post(proposal.endpoint, proposal.payload, { queueOffline: false });
  },
  ask: (question: string, context?: unknown) =>
    apiClient.post<AssistantHelpAnswer>("/assistant/ask", { question, context }, { queueOffline: false, changesData: false }),
  status: () => apiClient.get<Record<string, unknown>>("/assistant/status", { expect: "object" }),
};
