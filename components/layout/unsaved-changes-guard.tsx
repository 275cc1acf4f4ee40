"use client";

import { useEffect, useState } from "react";
import { useRouter } from "next/navigation";
import { useUnsavedChanges } from "@/lib/ui/unsaved-changes";
import { navigationToGuard, type PendingNavigation } from "@/lib/ui/unsaved-guard-rules";
import { ModalShell } from "@/components/ui/modal-shell";

/** Asks before a link click leaves a page whose form holds unsaved edits. */
export function UnsavedChangesGuard() {
  const router = useRouter();
  const dirty = useUnsavedChanges((s) => s.dirty);
  const setDirty = useUnsavedChanges((s) => s.setDirty);
  const [pending, setPending] = useState<PendingNavigation | null>(null);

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

  return (
    <ModalShell open={pending !== null} onDismiss={() => setPending(null)} title="Modificări nesalvate">
      <p className="mt-2 text-sm text-slate-600">
        Ai modificări nesalvate care se vor pierde. Sigur vrei să părăsești pagina fără să salvezi?
      </p>
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" onClick={() => setPending(null)} className="rounded-lg border border-slate-300 px-4 py-2 text-sm text-slate-700 hover:bg-slate-50">
          Rămâi
        </button>
        <button type="button" onClick={leave} className="rounded-lg bg-red-600 px-4 py-2 text-sm font-medium text-white hover:bg-red-700">
          Renunță la modificări
        </button>
      </div>
    </ModalShell>
  );
}
