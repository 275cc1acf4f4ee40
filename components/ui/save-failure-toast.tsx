"use client";

import { useEffect } from "react";
import { toast } from "sonner";
import { listenSaveFailures } from "@/lib/desktop/services";

/** Inside the desktop program, shows the window's word that a file was not saved or a document not opened. */
export function SaveFailureToast() {
  useEffect(() => listenSaveFailures((message) => toast.error(message)), []);
  return null;
}
