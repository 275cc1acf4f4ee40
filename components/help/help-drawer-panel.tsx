"use client";

import { useEffect, useMemo, useState } from "react";
import Link from "next/link";
import { usePathname } from "next/navigation";
import * as Dialog from "@radix-ui/react-dialog";
import { Search, X } from "lucide-react";
import { helpArticleForPath, searchHelp } from "@/lib/help/help-model";
import { useHelpOverrides } from "@/lib/help/use-help-overrides";
import { normalizePath } from "@/lib/menu/active-section";
import { AssistantAsk } from "./assistant-ask";
import { HelpBlocks } from "./help-blocks";
import "@/lib/help/curated-loaded";

const SEARCH_LIMIT = 12;

export interface HelpDrawerPanelProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** The drawer itself: the current page's article and a search over the guide. */
export function HelpDrawerPanel({ open, onOpenChange: setOpen }: HelpDrawerPanelProps) {
  const pathname = normalizePath(usePathname() ?? "/");
  const [query, setQuery] = useState("");

  useEffect(() => setQuery(""), [pathname]);

  const overrides = useHelpOverrides(open);

  const article = useMemo(() => helpArticleForPath(pathname), [pathname, overrides]); // eslint-disable-line react-hooks/exhaustive-deps
  const trimmed = query.trim();
  const hits = useMemo(() => (trimmed ? searchHelp(trimmed, SEARCH_LIMIT) : []), [trimmed, overrides]); // eslint-disable-line react-hooks/exhaustive-deps

  return (
    <Dialog.Root open={open} onOpenChange={setOpen}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[75] bg-slate-900/30" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed inset-y-0 right-0 z-[76] flex w-full max-w-md flex-col bg-white shadow-2xl"
        >
          <div className="flex items-center justify-between border-b border-slate-200 px-4 py-3">
            <Dialog.Title className="text-base font-semibold text-slate-900">Ajutor</Dialog.Title>
            <Dialog.Close aria-label="Închide" className="rounded-lg p-1.5 text-slate-500 hover:bg-slate-100">
              <X className="h-5 w-5" />
            </Dialog.Close>
          </div>
          <div className="border-b border-slate-100 px-4 py-3">
            <label className="flex items-center gap-2 rounded-lg border border-slate-200 px-3">
              <Search className="h-4 w-4 text-slate-400" aria-hidden />
              <input
                value={query}
                onChange={(e) => setQuery(e.target.value)}
                placeholder="Caută în ghid…"
                className="h-9 flex-1 bg-transparent text-sm outline-none"
              />
            </label>
          </div>
          <div className="flex-1 overflow-y-auto px-4 py-4">
            {trimmed ? (
              <section>
                {hits.length > 0 ? (
                  <>
                    <p className="mb-2 text-xs font-semibold uppercase tracking-wide text-slate-400">{hits.length} rezultate</p>
                    <ul className="space-y-1">
                      {hits.map(({ article: a }) => (
                        <li key={a.slug}>
                          <Link href={`/ajutor/${a.slug}`} className="block rounded-lg px-2 py-2 hover:bg-slate-50">
                            <span className="block text-sm font-medium text-slate-900">{a.title}</span>
                            <span className="block text-xs text-slate-500">{a.summary}</span>
                          </Link>
                        </li>
                      ))}
                    </ul>
                  </>
                ) : (
                  <p className="text-sm text-slate-500">Niciun rezultat.</p>
                )}
              </section>
            ) : (
              <section>
                <p className="mb-2 text-xs font-semibold uppercase tracking-wide text-slate-400">Pe pagina asta</p>
                {article ? (
                  <article>
                    <h2 className="text-lg font-semibold text-slate-900">{article.title}</h2>
                    <HelpBlocks blocks={article.blocks} />
                    <Link href={`/ajutor/${article.slug}`} className="mt-4 inline-block text-sm font-medium text-indigo-600 hover:underline">
                      Vezi ghidul complet
                    </Link>
                  </article>
                ) : (
                  <p className="text-sm text-slate-600">Nu există un ghid dedicat pentru pagina asta încă. Caută mai sus sau întreabă AI.</p>
                )}
              </section>
            )}
          </div>
          <div className="space-y-3 border-t border-slate-200 px-4 py-3">
            <AssistantAsk compact />
            <Link href="/ajutor" className="text-sm font-medium text-indigo-600 hover:underline">
              Deschide centrul de ajutor
            </Link>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
