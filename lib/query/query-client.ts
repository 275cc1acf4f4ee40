import { MutationCache, QueryClient } from "@tanstack/react-query";
import { ApiError, PortalApiError } from "@/lib/api/api-error";

export const QUERY_STALE_TIME_MS = 60_000;
export const QUERY_GC_TIME_MS = 300_000;

/** One retry, except for a 4xx answer of the service (or of the client portal's) or an answer of the wrong shape, which would fail again. */
export function shouldRetryQuery(failureCount: number, error: unknown): boolean {
  if ((error instanceof ApiError || error instanceof PortalApiError) && error.status >= 400 && error.status <= 499) return false;
  if (error instanceof ApiError && error.code === "malformed_answer") return false;
  return failureCount < 1;
}

/**
 * What a write the service took does to the cache: every view reads again, and a read on its
 * way was asked before the write, so its answer must not win. A refetch of data already shown
 * is replaced by the invalidation itself; a first read would be joined instead (the sheet
 * would keep "no payroll yet" after "Calculează salarii"), so it is cancelled first and asked again.
 */
export function refreshAfterWrite(client: QueryClient): Promise<void> {
  void client.cancelQueries({ predicate: (query) => query.state.fetchStatus === "fetching" && query.state.data === undefined });
  return client.invalidateQueries();
}

/**
 * Every change of a read's state redraws the component that asked for it, not only changes of what
 * its last render looked at: a read handed on to a piece drawn later (a dialog whose code is still
 * on its way, a drawer, a tab) would otherwise keep that piece on its loading line for good when
 * the read fails before it is drawn.
 */
export const QUERY_NOTIFY_ON_CHANGE = "all" as const;

/**
 * The query cache of one company. Queries run whatever the browser says about
 * the network, so the HTTP client's offline answers reach them; every
 * successful write invalidates the whole cache.
 */
export function createAppQueryClient(): QueryClient {
  let client: QueryClient | null = null;
  const mutationCache = new MutationCache({
    // The HTTP client already refreshed everything when the write's answer came (see
    // QueryProvider); a refetch running now started after it and is not started again.
    onSuccess: () => {
      void client?.invalidateQueries(undefined, { cancelRefetch: false });
    },
  });
  client = new QueryClient({
    mutationCache,
    defaultOptions: {
      queries: {
        networkMode: "always",
        notifyOnChangeProps: QUERY_NOTIFY_ON_CHANGE,
        staleTime: QUERY_STALE_TIME_MS,
        gcTime: QUERY_GC_TIME_MS,
        refetchOnWindowFocus: true,
        refetchOnReconnect: true,
        retry: shouldRetryQuery,
      },
      mutations: {
        networkMode: "always",
        retry: false,
      },
    },
  });
  return client;
}
