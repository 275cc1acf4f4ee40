"use client";

import { ModalShell } from "@/components/ui/modal-shell";

/** The question before a link leaves a page with unsaved edits. */
export function UnsavedChangesPrompt({ onStay, onLeave }: { onStay: () => void; onLeave: () => void }) {
  return (
    <ModalShell open onDismiss={onStay} title="Modificări nesalvate">
      <p className="mt-2 text-sm text-slate-600">
        Ai modificări nesalvate care se vor pierde. Sigur vrei să părăsești pagina fără să salvezi?
      </p>
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" onClick={onStay} className="rounded-lg border border-slate-300 px-4 py-2 text-sm text-slate-700 hover:bg-slate-50">
          Rămâi
        </button>
        <button type="button" onClick={onLeave} className="rounded-lg bg-red-600 px-4 py-2 text-sm font-medium text-white hover:bg-red-700">
          Renunță la modificări
        </button>
      </div>
    </ModalShell>
  );
}
