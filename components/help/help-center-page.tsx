"use client";

import { useEffect, useMemo, useRef, useState } from "react";
import Link from "next/link";
import { ArrowLeft, ArrowRight, BookOpenCheck, ChevronDown, ChevronRight, Menu, Search, Sparkles, X } from "lucide-react";
import { useAuthStore } from "@/lib/auth/store";
import type { CuratedHelpEntry } from "@/lib/help/curated-content";
import {
  curatedHelpLoaded,
  helpArticleBySlug,
  helpArticleStats,
  listHelpArticles,
  popularHelpRoutes,
  searchHelp,
  setCuratedHelpContent,
  type HelpArticle,
} from "@/lib/help/help-model";
import { resolveIcon } from "@/lib/help/icons";
import { useHelpOverrides } from "@/lib/help/use-help-overrides";
import { helpZones, visibleHelpArticles } from "@/lib/help/visibility";
import { useEnabledModules } from "@/lib/menu/use-module-switches";
import { AssistantAsk } from "./assistant-ask";
import { HelpBlocks } from "./help-blocks";

const SEARCH_LIMIT = 30;

function ArticleIcon({ article, className = "h-4 w-4" }: { article: HelpArticle; className?: string }) {
  const Icon = resolveIcon(article.icon);
  return <Icon className={className} aria-hidden />;
}

const NO_GUIDES: CuratedHelpEntry[] = [];

/**
 * Every curated guide, fetched after the first paint. Until it arrives the page shows the guide the
 * export handed it (`guide`), so the exported HTML and the first render already hold the article.
 */
function useCuratedGuides(guide: CuratedHelpEntry | undefined): boolean {
  const seed = useMemo(() => (guide ? [guide] : NO_GUIDES), [guide]);
  setCuratedHelpContent(seed, false);
  const [loaded, setLoaded] = useState(curatedHelpLoaded);
  useEffect(() => {
    if (loaded) return;
    let live = true;
    void import("@/lib/help/curated-loaded").then(() => {
      if (live) setLoaded(true);
    });
    return () => {
      live = false;
    };
  }, [loaded]);
  return loaded;
}

/** The help centre: /ajutor and /ajutor/{slug}, for visitors and signed-in users alike. */
export function HelpCenterPage({
  slug,
  guide,
  exportedStats,
}: {
  slug?: string;
  guide?: CuratedHelpEntry;
  /** The counts over every guide, as the export saw them, shown until the guides arrive. */
  exportedStats?: { total: number; complete: number };
}) {
  const guidesLoaded = useCuratedGuides(guide);
  useHelpOverrides();
  const isPlatformAdmin = useAuthStore((s) => Boolean(s.user?.is_platform_admin));
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const hasCompany = companyId !== null && companyId !== undefined;
  const enabledModules = useEnabledModules();

  const [query, setQuery] = useState("");
  const [sidebarOpen, setSidebarOpen] = useState(false);
  const [expanded, setExpanded] = useState<Set<string>>(() => {
    const opened = slug ? helpArticleBySlug(slug) : undefined;
    return new Set(opened ? [opened.zone] : []);
  });

  const all = listHelpArticles();
  const visible = useMemo(
    () => visibleHelpArticles(all, { isPlatformAdmin, hasCompany, enabledModules }),
    [all, isPlatformAdmin, hasCompany, enabledModules.join(",")], // eslint-disable-line react-hooks/exhaustive-deps
  );
  const visibleSlugs = useMemo(() => new Set(visible.map((a) => a.slug)), [visible]);
  const article = slug ? helpArticleBySlug(slug) : undefined;
  const stats = guidesLoaded || !exportedStats ? helpArticleStats() : exportedStats;

  // The open article's zone unfolds when the article opens; a change of article closes the overlay.
  useEffect(() => {
    setSidebarOpen(false);
    if (article) setExpanded((prev) => (prev.has(article.zone) ? prev : new Set(prev).add(article.zone)));
  }, [article?.slug]); // eslint-disable-line react-hooks/exhaustive-deps

  const trimmed = query.trim();
  const hits = trimmed ? searchHelp(trimmed, SEARCH_LIMIT).filter((h) => visibleSlugs.has(h.article.slug)) : [];
  const zones = helpZones(visible);
  const signedIn = hasCompany;

  const sidebarRef = useRef<HTMLElement>(null);
  useEffect(() => {
    if (!sidebarOpen) return;
    const onDown = (e: MouseEvent) => {
      if (sidebarRef.current && !sidebarRef.current.contains(e.target as Node)) setSidebarOpen(false);
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [sidebarOpen]);

  const row = (a: HelpArticle, withZone = false) => (
    <li key={a.slug}>
      <Link
        href={`/ajutor/${a.slug}`}
        aria-current={a.slug === article?.slug ? "page" : undefined}
        className={`flex items-center gap-2 rounded-lg px-2 py-1.5 text-sm ${
          a.slug === article?.slug ? "bg-indigo-50 font-medium text-indigo-700" : "text-slate-700 hover:bg-slate-100"
        }`}
      >
        <ArticleIcon article={a} className="h-4 w-4 shrink-0 text-slate-400" />
        <span className="min-w-0 flex-1 truncate">{a.title}</span>
        {withZone ? <span className="shrink-0 text-xs text-slate-400">{a.zoneLabel}</span> : null}
      </Link>
    </li>
  );

  const sidebar = (
    <nav
      ref={sidebarRef}
      aria-label="Ghiduri"
      className={`${sidebarOpen ? "fixed inset-y-0 left-0 z-40 flex shadow-2xl" : "hidden"} w-72 shrink-0 flex-col border-r border-slate-200 bg-white lg:sticky lg:top-14 lg:flex lg:h-[calc(100dvh-3.5rem)] lg:shadow-none`}
    >
      <div className="border-b border-slate-100 p-3">
        <label className="flex items-center gap-2 rounded-lg border border-slate-200 px-2">
          <Search className="h-4 w-4 text-slate-400" aria-hidden />
          <input
            value={query}
            onChange={(e) => setQuery(e.target.value)}
            placeholder="Caută în ghid…"
            className="h-9 min-w-0 flex-1 bg-transparent text-sm outline-none"
          />
          {query ? (
            <button type="button" aria-label="Șterge căutarea" onClick={() => setQuery("")} className="text-slate-400 hover:text-slate-600">
              <X className="h-4 w-4" />
            </button>
          ) : null}
        </label>
      </div>
      <div className="flex-1 overflow-y-auto p-2">
        {trimmed ? (
          <>
            <p className="px-2 pb-1 text-xs text-slate-500">{hits.length} rezultate</p>
            <ul>{hits.map((h) => row(h.article, true))}</ul>
          </>
        ) : (
          zones.map((z) => {
            const open = expanded.has(z.zone);
            return (
              <div key={z.zone} className="mb-1">
                <button
                  type="button"
                  aria-expanded={open}
                  onClick={() =>
                    setExpanded((prev) => {
                      const next = new Set(prev);
                      if (!next.delete(z.zone)) next.add(z.zone);
                      return next;
                    })
                  }
                  className="flex w-full items-center gap-2 rounded-lg px-2 py-1.5 text-left text-xs font-semibold uppercase tracking-wide text-slate-500 hover:bg-slate-50"
                >
                  <span className="flex-1">{z.label}</span>
                  <span className="font-normal">{z.articles.length}</span>
                  {open ? <ChevronDown className="h-3.5 w-3.5" aria-hidden /> : <ChevronRight className="h-3.5 w-3.5" aria-hidden />}
                </button>
                {open ? <ul className="mt-0.5">{z.articles.map((a) => row(a))}</ul> : null}
              </div>
            );
          })
        )}
      </div>
    </nav>
  );

  const lowerTitle = article?.title.toLowerCase() ?? "";

  return (
    <div className="min-h-dvh bg-slate-50">
      <header className="sticky top-0 z-30 flex h-14 items-center gap-3 border-b border-slate-200 bg-white px-4">
        <button
          type="button"
          onClick={() => setSidebarOpen(true)}
          className="inline-flex items-center gap-1 rounded-lg border border-slate-200 px-2 py-1 text-sm text-slate-700 lg:hidden"
        >
          <Menu className="h-4 w-4" aria-hidden /> Meniu ghiduri
        </button>
        <Link href="/ajutor" className="flex items-center gap-2 font-semibold text-slate-900">
          <BookOpenCheck className="h-5 w-5 text-indigo-600" aria-hidden /> Centru de ajutor
        </Link>
        <span className="flex-1" />
        {signedIn ? (
          <Link href="/dashboard" className="rounded-lg bg-slate-900 px-3 py-1.5 text-sm font-medium text-white">
            <span className="hidden sm:inline">Înapoi în aplicație</span>
            <span className="sm:hidden">Înapoi</span>
          </Link>
        ) : (
          <Link href="/login" className="rounded-lg bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white">
            <span className="hidden sm:inline">Intră în aplicație</span>
            <span className="sm:hidden">Intră</span>
          </Link>
        )}
      </header>

      <div className="mx-auto flex max-w-7xl">
        {sidebar}
        <main className="min-w-0 flex-1 px-4 py-6 sm:px-8">
          {article ? (
            <article className="mx-auto max-w-3xl">
              <Link href="/ajutor" className="inline-flex items-center gap-1 text-sm text-slate-500 hover:text-slate-800">
                <ArrowLeft className="h-4 w-4" aria-hidden /> Toate ghidurile
              </Link>
              <p className="mt-4 flex items-center gap-1 text-xs font-medium uppercase tracking-wide text-indigo-600">
                {article.zoneLabel}
                {article.group ? (
                  <>
                    <ChevronRight className="h-3 w-3" aria-hidden /> {article.group}
                  </>
                ) : null}
              </p>
              <div className="mt-2 flex items-center gap-3">
                <span className="flex h-11 w-11 items-center justify-center rounded-xl bg-indigo-600 text-white">
                  <ArticleIcon article={article} className="h-6 w-6" />
                </span>
                <h1 className="min-w-0 flex-1 text-2xl font-semibold text-slate-900">{article.title}</h1>
                {article.status === "skeleton" ? (
                  <span className="rounded-full bg-amber-100 px-2 py-0.5 text-xs font-medium text-amber-800">Ghid în completare</span>
                ) : null}
                <Link href={article.route} className="hidden items-center gap-1 rounded-lg border border-slate-200 px-3 py-1.5 text-sm text-slate-700 hover:bg-white md:inline-flex">
                  Deschide pagina <ArrowRight className="h-4 w-4" aria-hidden />
                </Link>
              </div>
              <HelpBlocks blocks={article.blocks} />
              <section className="mt-8 rounded-2xl border border-indigo-100 bg-white p-4">
                <h2 className="mb-3 text-sm font-semibold text-slate-900">Mai ai întrebări despre {lowerTitle}?</h2>
                <AssistantAsk
                  key={article.slug}
                  suggestions={[`Cum folosesc ${lowerTitle}?`, `Ce pot face în ${lowerTitle}?`]}
                  placeholder={`Întreabă despre ${lowerTitle}…`}
                />
              </section>
            </article>
          ) : (
            <div className="mx-auto max-w-3xl">
              <span className="inline-flex items-center gap-1 rounded-full bg-indigo-50 px-3 py-1 text-xs font-medium text-indigo-700">
                <Sparkles className="h-3.5 w-3.5" aria-hidden /> Asistent ghidat de AI
              </span>
              <h1 className="mt-3 text-3xl font-semibold text-slate-900">Cu ce te putem ajuta?</h1>
              <p className="mt-2 text-slate-600">Întreabă cu vorbele tale sau caută în ghid — îți arătăm exact pașii și butoanele.</p>
              <div className="mt-5">
                <AssistantAsk
                  placeholder="Ex: cum trimit o factură pe email?"
                  suggestions={["Cum emit o factură?", "Cum activez trimiterea automată la 5 zile?", "Cum adaug un client?"]}
                />
              </div>
              <h2 className="mt-10 text-sm font-semibold uppercase tracking-wide text-slate-500">Cele mai folosite</h2>
              <div className="mt-3 grid gap-3 sm:grid-cols-2 lg:grid-cols-3">
                {popularHelpRoutes.map((route) => {
                  const a = visible.find((x) => x.route === route);
                  return a ? (
                    <Link key={route} href={`/ajutor/${a.slug}`} className="rounded-xl border border-slate-200 bg-white p-4 hover:border-indigo-300">
                      <ArticleIcon article={a} className="h-5 w-5 text-indigo-600" />
                      <p className="mt-2 font-medium text-slate-900">{a.title}</p>
                      <p className="mt-1 line-clamp-2 text-sm text-slate-500">{a.summary}</p>
                    </Link>
                  ) : null;
                })}
              </div>
              <p className="mt-10 text-center text-xs text-slate-400">
                {stats.total} pagini documentate · {stats.complete} ghiduri detaliate, restul în completare
              </p>
            </div>
          )}
        </main>
      </div>
    </div>
  );
}
