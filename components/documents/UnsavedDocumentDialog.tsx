"use client";

import { dangerButton, primaryButton, secondaryButton } from "./form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";

/** Closing a form with unsaved edits: stay, drop them, or save. */
export function UnsavedDocumentDialog({
  open,
  word,
  saving,
  onStay,
  onDiscard,
  onSave,
}: {
  open: boolean;
  word: string;
  saving: boolean;
  onStay: () => void;
  onDiscard: () => void;
  onSave: () => void;
}) {
  return (
    <PanelDialog
      open={open}
      onClose={onStay}
      title="Modificări nesalvate"
      footer={
        <>
          <button type="button" onClick={onStay} className={secondaryButton}>
            Rămâi
          </button>
          <button type="button" onClick={onDiscard} className={dangerButton}>
            Renunță la modificări
          </button>
          <button type="button" onClick={onSave} disabled={saving} className={primaryButton}>
            {saving ? "Se salvează…" : "Salvează"}
          </button>
        </>
      }
    >
      <p className="text-sm text-slate-700">Ai modificări nesalvate în {word}. Vrei să le salvezi înainte să închizi?</p>
    </PanelDialog>
  );
}
