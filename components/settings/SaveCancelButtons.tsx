"use client";

import { primaryButton, secondaryButton } from "@/components/documents/form-classes";

/** The footer of a settings dialog: "Renunță" and "Salvează" ("Se salvează…" meanwhile; held while `blocked`). */
export function SaveCancelButtons({ onCancel, onSave, saving, blocked = false }: { onCancel: () => void; onSave: () => void; saving: boolean; blocked?: boolean }) {
  return (
    <>
      <button type="button" onClick={onCancel} className={secondaryButton}>
        Renunță
      </button>
      <button type="button" onClick={onSave} disabled={saving || blocked} className={primaryButton}>
        {saving ? "Se salvează…" : "Salvează"}
      </button>
    </>
  );
}
