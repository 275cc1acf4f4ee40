"use client";

import { LoaderCircle } from "lucide-react";
import { PROPOSAL_METHOD, safeActionHref } from "@/lib/assistant/proposal";
import { providerLabel } from "@/lib/assistant/provider-label";
import type { CopilotMessage } from "@/lib/assistant/types";
import { AssistantDataTable } from "./assistant-data-table";
import { ownEntry } from "@/lib/format/own-key";

const STATUS_TEXT = {
  executed: "Executat.",
  cancelled: "Anulat.",
  error: "Nu am putut executa acțiunea.",
} as const;

export interface AssistantMessageProps {
  message: CopilotMessage;
  onNavigate(href: string): void;
  onConfirm(id: string): void;
  onCancel(id: string): void;
}

/** One message of the conversation. Answers are plain text: the service's words are never markup here. */
export function AssistantMessage({ message, onNavigate, onConfirm, onCancel }: AssistantMessageProps) {
  if (message.role === "user") {
    return (
      <div className="flex justify-end">
        <p className="max-w-[85%] whitespace-pre-wrap break-words rounded-2xl rounded-br-sm bg-indigo-600 px-3 py-2 text-sm text-white">
          {message.text}
        </p>
      </div>
    );
  }

  if (message.pending && !message.proposal) {
    return (
      <div className="flex items-center gap-2 text-sm text-slate-500">
        <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden />
        <span>Mă gândesc…</span>
      </div>
    );
  }

  const href = message.action ? safeActionHref(message.action.href) : "";
  const provider = providerLabel(message.provider);
  const proposal = message.proposal;
  const awaitingConfirmation = proposal && message.status === "proposed";
  const statusText = proposal && message.status && message.status !== "proposed" ? (ownEntry(STATUS_TEXT, message.status) ?? "") : "";

  return (
    <div className="max-w-[92%] rounded-2xl rounded-bl-sm bg-slate-100 px-3 py-2 text-sm text-slate-800">
      {message.text ? <p className="whitespace-pre-wrap break-words">{message.text}</p> : null}
      {message.data && message.data.length > 0 ? <AssistantDataTable rows={message.data} /> : null}
      {message.action && href ? (
        <button
          type="button"
          onClick={() => onNavigate(href)}
          className="mt-2 rounded-lg bg-white px-3 py-1.5 text-xs font-medium text-indigo-700 shadow-sm hover:bg-indigo-50"
        >
          {message.action.label}
        </button>
      ) : null}
      {awaitingConfirmation ? (
        <div className="mt-2 rounded-lg border border-amber-200 bg-amber-50 p-2">
          <p className="text-xs text-amber-900">
            Se va apela: <code className="break-all font-mono">{`${PROPOSAL_METHOD} ${proposal.endpoint}`}</code>
          </p>
          <div className="mt-2 flex gap-2">
            <button
              type="button"
              disabled={message.pending}
              onClick={() => onConfirm(message.id)}
              className="rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-medium text-white hover:bg-indigo-700 disabled:opacity-50"
            >
              Confirmă
            </button>
            <button
              type="button"
              disabled={message.pending}
              onClick={() => onCancel(message.id)}
              className="rounded-lg bg-white px-3 py-1.5 text-xs font-medium text-slate-700 shadow-sm hover:bg-slate-50 disabled:opacity-50"
            >
              Anulează
            </button>
          </div>
        </div>
      ) : null}
      {statusText ? (
        <p className={`mt-2 text-xs font-medium ${message.status === "error" ? "text-red-600" : "text-slate-600"}`}>{statusText}</p>
      ) : null}
      {provider ? <p className="mt-1 text-[11px] text-slate-400">{provider}</p> : null}
    </div>
  );
}
