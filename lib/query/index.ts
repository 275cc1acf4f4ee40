export { CompanyQueryScope } from "./CompanyQueryScope";
export { QueryProvider, ANON, type QueryProviderProps } from "./QueryProvider";
export { createAppQueryClient, shouldRetryQuery, QUERY_STALE_TIME_MS, QUERY_GC_TIME_MS } from "./query-client";
export { installRevalidation, WINDOW_FOCUS_EVENT } from "./revalidation";
