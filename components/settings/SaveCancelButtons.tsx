"use client";

import { primaryButton, secondaryButton } from "@/components/documents/form-classes";

/** The footer of a settings dialog: "Renunță" and "Salvează" ("Se salvează…" meanwhile). */
export function SaveCancelButtons({ onCancel, onSave, saving }: { onCancel: () => void; onSave: () => void; saving: boolean }) {
  return (
    <>
      <button type="button" onClick={onCancel} className={secondaryButton}>
        Renunță
      </button>
      <button type="button" onClick={onSave} disabled={saving} className={primaryButton}>
        {saving ? "Se salvează…" : "Salvează"}
      </button>
    </>
  );
}
