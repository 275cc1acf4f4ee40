"use client";

import { useCallback, useState } from "react";
import { toast } from "sonner";
import { errorText } from "@/lib/api/error-text";
import { confirmDialog } from "@/lib/ui/dialog-queue";

/**
 * The saving flag of a dialog's Save button and the one way its failure is told:
 * the service's message, else the dialog's own fallback, in a toast.
 */
export function useSaveAction(): { saving: boolean; runSave: (write: () => Promise<void>, failure: string) => Promise<void> } {
  const [saving, setSaving] = useState(false);
  const runSave = useCallback(async (write: () => Promise<void>, failure: string) => {
    setSaving(true);
    try {
      await write();
    } catch (error) {
      toast.error(errorText(error, failure));
    } finally {
      setSaving(false);
    }
  }, []);
  return { saving, runSave };
}

/** Asks first; then writes, says so and refreshes what shows it. A failure is told as a Save's is. */
export async function writeAfterConfirm(
  question: string,
  { danger, write, done, failure, refresh }: { danger?: boolean; write: () => Promise<unknown>; done: string; failure: string; refresh: () => Promise<unknown> },
): Promise<void> {
  if (!(await confirmDialog(question, danger ? { danger: true } : {}))) return;
  try {
    await write();
    toast.success(done);
    await refresh();
  } catch (error) {
    toast.error(errorText(error, failure));
  }
}
