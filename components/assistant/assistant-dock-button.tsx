"use client";

import { Sparkles } from "lucide-react";

/** The round button that opens the assistant dock. */
export function AssistantDockButton({ onOpen }: { onOpen: () => void }) {
  return (
    <button
      type="button"
      aria-label="Deschide asistentul AI"
      title="Deschide asistentul AI"
      onClick={onOpen}
      className="fixed bottom-20 right-4 z-50 flex h-12 w-12 items-center justify-center rounded-full bg-gradient-to-br from-indigo-600 to-sky-500 text-white shadow-lg hover:brightness-110 md:bottom-3 md:left-4 md:right-auto"
    >
      <Sparkles className="h-5 w-5" aria-hidden />
    </button>
  );
}
