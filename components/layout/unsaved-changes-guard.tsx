"use client";

import { useEffect, useRef, useState } from "react";
import { useRouter } from "next/navigation";
import { useUnsavedChanges } from "@/lib/ui/unsaved-changes";
import { navigationToGuard, type PendingNavigation } from "@/lib/ui/unsaved-guard-rules";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";

const unsavedChangesPrompt = onDemand(() => import("./unsaved-changes-prompt"));

/** The history step of the page itself, pushed while edits are unsaved, that "back" lands on first. */
const GUARD_MARK = "__unsavedGuard";

// Steps back the guard took itself (dropping its step after a save): no question for those.
// Kept beside the page, not the component: the step may land after a remount.
const ownSteps = { current: 0 };

const onGuardStep = () => Boolean((window.history.state as Record<string, unknown> | null)?.[GUARD_MARK]);

/** Asks before a link click or "back" leaves a page whose form holds unsaved edits. */
export function UnsavedChangesGuard() {
  const router = useRouter();
  const dirty = useUnsavedChanges((s) => s.dirty);
  const setDirty = useUnsavedChanges((s) => s.setDirty);
  const [pending, setPending] = useState<PendingNavigation | "back" | null>(null);
  // Set while leaving: the guard's own step is then used by the way out, not dropped.
  const leaving = useRef(false);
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

  useEffect(() => {
    if (!dirty) return;
    leaving.current = false;
    // The router's own state goes with the copy, so stepping between the two is no navigation.
    const guardState = { ...((window.history.state as Record<string, unknown> | null) ?? {}), [GUARD_MARK]: true };
    if (!onGuardStep()) window.history.pushState(guardState, "", window.location.href);
    const onPopState = () => {
      if (leaving.current || onGuardStep()) return;
      window.history.pushState(guardState, "", window.location.href);
      if (ownSteps.current > 0) {
        ownSteps.current -= 1;
        return;
      }
      // "Back" left the guard's step for the page's own: stay on the page, and ask.
      setPending("back");
    };
    window.addEventListener("popstate", onPopState);
    return () => {
      window.removeEventListener("popstate", onPopState);
      // Saved: the extra step goes, so the next "back" is a real one.
      if (!leaving.current && onGuardStep()) {
        ownSteps.current += 1;
        window.history.back();
      }
    };
  }, [dirty]);

  // A step back the guard took after a save, heard while nothing is unsaved: it is done.
  useEffect(() => {
    if (dirty) return;
    const onPopState = () => {
      if (ownSteps.current > 0) ownSteps.current -= 1;
    };
    window.addEventListener("popstate", onPopState);
    return () => window.removeEventListener("popstate", onPopState);
  }, [dirty]);

  const leave = () => {
    const target = pending;
    setPending(null);
    leaving.current = true;
    const guarded = onGuardStep();
    setDirty(false);
    if (target === "back") window.history.go(guarded ? -2 : -1);
    // The guard's step is replaced by the target, as if it had never been there.
    else if (target && guarded) router.replace(target.path + target.query + target.hash);
    else if (target) router.push(target.path + target.query + target.hash);
  };

  return pending && prompt ? <prompt.UnsavedChangesPrompt onStay={() => setPending(null)} onLeave={leave} /> : null;
}
