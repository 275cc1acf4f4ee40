"use client";

import { toast } from "sonner";
import { publicOrigin } from "@/lib/ui/public-origin";

/** Copies a document's public link (the public invoice page shows every kind). */
export async function copyPublicLink(token: string | null | undefined, unavailable: string): Promise<void> {
  if (!token) {
    toast.error(unavailable);
    return;
  }
  const url = `${publicOrigin()}/factura/${encodeURIComponent(token)}`;
  try {
    await navigator.clipboard.writeText(url);
    toast.success("Link public copiat în clipboard.");
  } catch {
    toast.error(`Copiere eșuată — copiază manual: ${url}`);
  }
}
