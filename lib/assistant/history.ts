import type { AssistantTurn } from "@/lib/api/assistant";
import type { CopilotMessage } from "./types";

export const HISTORY_LENGTH = 6;

/** What the assistant is told of the conversation: the last six settled messages that have text. */
export function conversationHistory(messages: readonly CopilotMessage[]): AssistantTurn[] {
  return messages
    .filter((m) => !m.pending && m.text !== "")
    .slice(-HISTORY_LENGTH)
    .map((m) => ({ role: m.role, text: m.text }));
}
