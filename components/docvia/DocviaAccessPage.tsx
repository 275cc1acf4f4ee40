"use client";

import { useCallback, useEffect, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useSearchParams } from "next/navigation";
import { LoadingSpinner } from "@/components/layout/spinner";
import { ApiError } from "@/lib/api/api-error";
import { docviaPublicApi, type DocviaMeta } from "@/lib/api/docvia";
import { docviaSessionKey, unusableToken } from "@/lib/docvia/rules";
import { previewSource } from "@/lib/documents/document-kind";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { DocviaDocumentBrowser, type DocviaBrowserActions } from "./DocviaDocumentBrowser";
import { DocviaUnlockForm } from "./DocviaUnlockForm";

const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;

function readSession(token: string): string | null {
  try {
    return window.sessionStorage.getItem(docviaSessionKey(token));
  } catch {
    return null;
  }
}

function writeSession(token: string, session: string | null): void {
  try {
    if (session) window.sessionStorage.setItem(docviaSessionKey(token), session);
    else window.sessionStorage.removeItem(docviaSessionKey(token));
  } catch {
    // Storage refused (private mode): the session lasts as long as the page.
  }
}

// One look-up of a link per page load, answer or failure. A signed-in visitor's session is restored
// after the page started, and the query cache (and this page) is mounted afresh for the company.
const metaLoads = new Map<string, Promise<DocviaMeta>>();

function linkMeta(token: string): Promise<DocviaMeta> {
  let load = metaLoads.get(token);
  if (!load) {
    load = docviaPublicApi.meta(token);
    metaLoads.set(token, load);
  }
  return load;
}

/** Starts a download by following a link, without handing the page to the file's origin. */
function follow(url: string): void {
  const a = document.createElement("a");
  a.href = url;
  a.rel = "noopener";
  document.body.appendChild(a);
  a.click();
  a.remove();
}

function Unavailable() {
  return (
    <div className="mx-auto max-w-md space-y-2 rounded-xl border border-slate-200 bg-white p-6 text-center">
      <h1 className="text-xl font-semibold text-slate-900">Link indisponibil</h1>
      <p className="text-sm text-slate-600">Linkul nu există, a expirat sau a fost revocat. Cere firmei un link nou.</p>
    </div>
  );
}

/** /conta/{token}: the accountant's page of a Docvia link, without an account. */
export function DocviaAccessPage() {
  const token = usePathSegment(1);
  const searchParams = useSearchParams();
  const queryClient = useQueryClient();
  // The exported page is rendered for "_"; once mounted, the segment is the address's own token.
  const [mounted, setMounted] = useState(false);
  const [session, setSession] = useState<string | null>(null);
  const [sessionFor, setSessionFor] = useState<string | null>(null);
  useEffect(() => setMounted(true), []);
  const usable = mounted && !unusableToken(token);
  useEffect(() => {
    if (!usable) return;
    setSession(readSession(token));
    setSessionFor(token);
  }, [token, usable]);

  const meta = useQuery({ queryKey: ["docvia-meta", token], queryFn: () => linkMeta(token), retry: false, enabled: usable });
  const from = searchParams.get("from");
  const to = searchParams.get("to");
  const initial = from && to && ISO_DATE.test(from) && ISO_DATE.test(to) ? { from, to } : null;

  const dropSession = useCallback(() => {
    writeSession(token, null);
    setSession(null);
  }, [token]);

  if (mounted && !usable) return <Unavailable />;
  if (!mounted || meta.isLoading || sessionFor !== token) return <LoadingSpinner />;
  if (meta.isError || !meta.data) return <Unavailable />;

  const m = meta.data;
  const protectedLink = m.protection.password || (m.protection.otp_channels ?? []).length > 0;
  if (protectedLink && !session) {
    return (
      <main className="px-4 py-10">
        <DocviaUnlockForm
          token={token}
          meta={m}
          onUnlocked={(s) => {
            writeSession(token, s);
            setSession(s);
            void queryClient.removeQueries({ queryKey: ["docvia-public-docs", token] });
          }}
        />
      </main>
    );
  }

  const actions: DocviaBrowserActions = {
    fetchDocuments: async (f, t) => {
      try {
        return await docviaPublicApi.documents(token, session, f, t);
      } catch (error) {
        if (error instanceof ApiError && error.status === 401) dropSession();
        throw error;
      }
    },
    openFile: (category, id, kind) => follow(docviaPublicApi.fileUrl(token, session, category, id, kind, false)),
    getPreviewSrc: async (category, id, kind) => {
      const response = await fetch(docviaPublicApi.fileUrl(token, session, category, id, kind, true), { credentials: "omit" });
      if (response.status === 401) dropSession();
      if (!response.ok) throw new ApiError(response.status, null, `HTTP ${response.status}`, false);
      return previewSource(await response.blob(), kind);
    },
    downloadTable: (table, f, t) => follow(docviaPublicApi.tableUrl(token, session, table.report, f, t, table.params.account_id)),
    downloadArchive: (f, t, categories) => follow(docviaPublicApi.archiveUrl(token, session, f, t, categories)),
    downloadSaga: (f, t, sources) => follow(docviaPublicApi.sagaUrl(token, session, f, t, sources)),
  };

  return (
    <main className="mx-auto max-w-6xl space-y-4 px-4 py-8">
      <header>
        <h1 className="text-2xl font-semibold text-slate-900">{m.company_name}</h1>
        <p className="text-sm text-slate-600">{m.label || "Documente contabile"} — alege perioada, descarcă individual, ca arhivă completă (ZIP) sau ca export pentru SAGA.</p>
      </header>
      <DocviaDocumentBrowser queryKeyPrefix={["docvia-public-docs", token, session]} initialFrom={initial?.from} initialTo={initial?.to} actions={actions} />
    </main>
  );
}
