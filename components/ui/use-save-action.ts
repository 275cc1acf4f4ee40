"use client";

import { useCallback, useState } from "react";
import { toast } from "sonner";
import { errorText } from "@/lib/api/error-text";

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
