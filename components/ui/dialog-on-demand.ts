"use client";

import { onDemand, useOnDemand } from "./on-demand";

/** The dialog primitives, fetched with the first dialog a page opens rather than with the page. */
export const dialogPrimitives = onDemand(() => import("@radix-ui/react-dialog"));

/** The primitives once fetched; an open dialog starts the fetch and shows as soon as they are there. */
export function useDialogPrimitives(open: boolean) {
  return useOnDemand(dialogPrimitives, open);
}
