"use client";

import { useEffect, useState } from "react";
import { useRouter } from "next/navigation";
import { useUnsavedChanges } from "@/lib/ui/unsaved-changes";
import { navigationToGuard, type PendingNavigation } from "@/lib/ui/unsaved-guard-rules";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";

const unsavedChangesPrompt = onDemand(() => import("./unsaved-changes-prompt"));

/** Asks before a link click leaves a page whose form holds unsaved edits. */
export function UnsavedChangesGuard() {
  const router = useRouter();
  const dirty = useUnsavedChanges((s) => s.dirty);
  const setDirty = useUnsavedChanges((s) => s.setDirty);
  const [pending, setPending] = useState<PendingNavigation | null>(null);
  // The question is fetched as soon as there is something to lose, so it is ready for the click.
  const prompt = useOnDemand(unsavedChangesPrompt, dirty || pending !== null);

  useEffect(() => {
    if (!dirty) return;
    const onClick = (event: MouseEvent) => {
      const element = event.target instanceof Element ? event.target : null;
      const anchor = element?.closest("a");
      const link = anchor
        ? { href: anchor.getAttribute("href"), target: anchor.getAttribute("target"), download: anchor.hasAttribute("download") }
        : null;
      const target = navigationToGuard(event, link, window.location.href);
      if (!target) return;
      event.preventDefault();
      event.stopPropagation();
      setPending(target);
    };
    document.addEventListener("click", onClick, true);
    return () => document.removeEventListener("click", onClick, true);
  }, [dirty]);

  const leave = () => {
    const target = pending;
    setPending(null);
    setDirty(false);
    if (target) router.push(target.path + target.query + target.hash);
  };

  return pending && prompt ? <prompt.UnsavedChangesPrompt onStay={() => setPending(null)} onLeave={leave} /> : null;
}
