"use client";

import { Lock } from "lucide-react";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { useAuthStore } from "@/lib/auth/store";

// The articles and the editor are fetched only for a platform admin.
const docsEditorBody = onDemand(() => import("./DocsEditorBody"));

/** The operators' editor of help articles: an override per route, shown instantly to every client. */
export function DocsEditorPage() {
  const isAdmin = useAuthStore((s) => s.user?.is_platform_admin === true);
  const body = useOnDemand(docsEditorBody, isAdmin);
  return (
    <div className="space-y-5">
      <header>
        <h1 className="text-2xl font-semibold text-slate-900">Editor documentație</h1>
        <p className="mt-1 text-sm text-slate-500">Editează ghidurile din /ajutor fără deploy. Modificările apar instant pentru toți.</p>
      </header>
      {!isAdmin ? (
        <div className="flex flex-col items-center gap-2 py-16 text-slate-500">
          <Lock className="h-8 w-8" aria-hidden />
          <p>Această pagină este doar pentru administratorii platformei.</p>
        </div>
      ) : body ? (
        <body.DocsEditorBody />
      ) : (
        <p className="py-16 text-center text-sm text-slate-500">Se încarcă…</p>
      )}
    </div>
  );
}
