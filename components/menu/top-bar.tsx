"use client";

import type { ReactNode } from "react";
import Link from "next/link";
import { CircleHelp, Search, Sparkles } from "lucide-react";
import { OPEN_HELP_EVENT, OPEN_SEARCH_EVENT } from "@/lib/ui/window-events";
import { UserMenu } from "./user-menu";
import { VariantSwitch } from "./variant-switch";

export interface TopBarProps {
  /** Opens the assistant dock; absent until the dock is mounted. */
  onOpenAssistant?: () => void;
  /** The notification bell. */
  bell?: ReactNode;
}

/** The sticky bar above every signed-in page. */
export function TopBar({ onOpenAssistant, bell }: TopBarProps) {
  // Opaque rather than blurred: a backdrop filter over the page stalls the first frames
  // of a window drawn with software GL (no GPU), and looks the same.
  return (
    <header className="sticky top-0 z-40 h-16 border-b border-slate-200 bg-white">
      <div className="mx-auto flex h-full max-w-[1440px] items-center gap-3 px-4">
        <Link href="/dashboard" className="flex items-center gap-2" aria-label="LOM">
          <span className="flex h-8 w-8 items-center justify-center rounded-lg bg-gradient-to-br from-indigo-600 to-sky-500 text-sm font-bold text-white">L</span>
          <span className="hidden text-base font-semibold text-slate-900 sm:block">LOM</span>
        </Link>
        <div className="hidden md:block">
          <VariantSwitch />
        </div>
        <button
          type="button"
          data-open-search
          onClick={() => window.dispatchEvent(new Event(OPEN_SEARCH_EVENT))}
          className="ml-auto flex h-9 min-w-0 flex-1 items-center gap-2 rounded-lg border border-slate-200 bg-slate-50 px-3 text-sm text-slate-500 hover:border-slate-300 md:max-w-md"
        >
          <Search className="h-4 w-4 shrink-0" aria-hidden />
          <span className="flex-1 truncate text-left">Caută...</span>
          <kbd className="hidden rounded border border-slate-200 bg-white px-1.5 text-[11px] text-slate-400 sm:inline">⌘K</kbd>
        </button>
        <button
          type="button"
          title="Copilot AI — cere-i să caute, să navigheze sau să pregătească o factură"
          aria-label="Copilot AI — cere-i să caute, să navigheze sau să pregătească o factură"
          onClick={onOpenAssistant}
          className="flex h-9 w-9 items-center justify-center rounded-lg text-indigo-600 hover:bg-indigo-50"
        >
          <Sparkles className="h-5 w-5" aria-hidden />
        </button>
        <button
          type="button"
          title="Ajutor pentru pagina curentă"
          aria-label="Ajutor pentru pagina curentă"
          onClick={() => window.dispatchEvent(new Event(OPEN_HELP_EVENT))}
          className="hidden h-9 w-9 items-center justify-center rounded-lg text-slate-600 hover:bg-slate-100 md:flex"
        >
          <CircleHelp className="h-5 w-5" aria-hidden />
        </button>
        {bell}
        <UserMenu />
      </div>
    </header>
  );
}
