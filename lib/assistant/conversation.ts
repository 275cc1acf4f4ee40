import { assistantApi } from "@/lib/api/assistant";
import { isAbortError } from "@/lib/api/request";
import { conversationHistory } from "./history";
import { newMessageId } from "./message-id";
import { isRelativeApiPath, pageAfterProposal } from "./proposal";
import { useCopilotStore } from "./store";
import type { CopilotMessage } from "./types";

export const MIN_QUESTION_LENGTH = 2;
export const INTERRUPTED_TEXT = "Întrerupt — ai schimbat pagina.";
export const FAILED_ANSWER_TEXT = "Asistentul nu a putut răspunde acum.";

// The one answer in flight; a route change, a company change or the dock's unmount aborts it.
let inFlight: AbortController | null = null;

export function abortPendingAnswer(): void {
  inFlight?.abort();
  inFlight = null;
}

/** True while an answer or a confirmed proposal is awaited. */
export function isBusy(): boolean {
  return inFlight !== null || useCopilotStore.getState().messages.some((m) => m.pending);
}

// The guide's articles come with the first question, not with every signed-in page.
async function helpContextOnDemand(text: string): Promise<string[]> {
  try {
    return (await import("./help-context")).helpContextFor(text);
  } catch {
    // Without the guide the assistant still answers, from the question alone.
    return [];
  }
}

/**
 * Sends a question and fills in the answer. Answers false when nothing was sent (under two
 * characters, or another answer still pending).
 */
export async function sendQuestion(raw: string): Promise<boolean> {
  const text = raw.trim();
  if (text.length < MIN_QUESTION_LENGTH || isBusy()) return false;
  const store = useCopilotStore.getState();
  store.markContextChanged(false);
  const history = conversationHistory(store.messages);
  const answerId = newMessageId();
  store.push({ id: newMessageId(), role: "user", text });
  store.push({ id: answerId, role: "assistant", text: "", pending: true });

  const controller = new AbortController();
  inFlight = controller;
  try {
    const context = await helpContextOnDemand(text);
    const answer = await assistantApi.chat(text, { history, context, signal: controller.signal });
    const proposal = answer.proposal ?? null;
    useCopilotStore.getState().update(answerId, {
      pending: false,
      text: typeof answer.answer === "string" ? answer.answer : "",
      action: navigationAction(answer.action),
      proposal,
      data: Array.isArray(answer.data) ? answer.data.filter((row) => row !== null && typeof row === "object") : null,
      provider: answer.used_provider ?? null,
      // A proposal that would call anything but a path of the API base is refused on arrival.
      status: proposal ? (isRelativeApiPath(proposal.endpoint) ? "proposed" : "error") : undefined,
    });
  } catch (error) {
    if (isAbortError(error, controller.signal)) {
      useCopilotStore.getState().update(answerId, { pending: false, text: INTERRUPTED_TEXT });
    } else {
      useCopilotStore.getState().update(answerId, { pending: false, text: FAILED_ANSWER_TEXT, status: "error" });
    }
  } finally {
    if (inFlight === controller) inFlight = null;
  }
  return true;
}

function navigationAction(action: unknown): CopilotMessage["action"] {
  if (!action || typeof action !== "object") return null;
  const { label, href } = action as { label?: unknown; href?: unknown };
  return typeof label === "string" && typeof href === "string" ? { label, href } : null;
}

export interface ProposalEffects {
  /** Reloads every query after the operation changed data. */
  invalidateAll(): void;
  navigate(path: string): void;
}

/** Runs a proposal the user confirmed; nothing runs without this call. */
export async function confirmProposal(id: string, effects: ProposalEffects): Promise<void> {
  const store = useCopilotStore.getState();
  const message = store.messages.find((m) => m.id === id);
  if (!message?.proposal || message.status !== "proposed" || message.pending) return;
  const proposal = message.proposal;
  if (!isRelativeApiPath(proposal.endpoint)) {
    store.update(id, { status: "error" });
    return;
  }
  store.update(id, { pending: true });
  try {
    await assistantApi.execute(proposal);
    useCopilotStore.getState().update(id, { pending: false, status: "executed" });
    effects.invalidateAll();
    const page = pageAfterProposal(proposal.endpoint);
    if (page) effects.navigate(page);
  } catch {
    useCopilotStore.getState().update(id, { pending: false, status: "error" });
  }
}

export function cancelProposal(id: string): void {
  const message = useCopilotStore.getState().messages.find((m) => m.id === id);
  if (!message?.proposal || message.status !== "proposed" || message.pending) return;
  useCopilotStore.getState().update(id, { status: "cancelled" });
}
