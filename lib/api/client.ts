import type { DocumentOutcome, DownloadOptions } from "./downloads";
import { apiRequest, type ApiRequestOptions } from "./request";

export { ApiError, isApiError, OFFLINE_READ_DETAIL } from "./api-error";
export { getApiBase, resolveApiUrl } from "./api-base";
export { configureApiAuth, type ApiAuthHooks } from "./auth-hooks";
export { getNativeRefreshToken, setNativeRefreshToken, NATIVE_REFRESH_KEY } from "./native-refresh-token";
export { apiRequest, refreshAccessToken, refreshSession, isAbortError, type ApiRequestOptions } from "./request";
export { onWriteSent, type SentWrite } from "./write-listeners";
export type { DownloadOptions } from "./downloads";

// Fetched with the first download: most pages open and are used without one.
const downloads = () => import("./downloads");

export async function getBlob(pathOrUrl: string): Promise<Blob> {
  return (await downloads()).getBlob(pathOrUrl);
}

export async function fetchAuthenticatedText(pathOrUrl: string): Promise<string> {
  return (await downloads()).fetchAuthenticatedText(pathOrUrl);
}

export async function downloadAuthenticatedFile(pathOrUrl: string, options?: DownloadOptions): Promise<DocumentOutcome> {
  return (await downloads()).downloadAuthenticatedFile(pathOrUrl, options);
}

export type CallOptions = Omit<ApiRequestOptions, "method" | "body" | "__replay">;

/** The one HTTP client of the signed-in client; paths are relative to the API base. */
export const apiClient = {
  get: <T = unknown>(path: string, options?: CallOptions) => apiRequest<T>(path, { ...options, method: "GET" }),
  post: <T = unknown>(path: string, body?: unknown, options?: CallOptions) =>
    apiRequest<T>(path, { ...options, method: "POST", body }),
  put: <T = unknown>(path: string, body?: unknown, options?: CallOptions) =>
    apiRequest<T>(path, { ...options, method: "PUT", body }),
  patch: <T = unknown>(path: string, body?: unknown, options?: CallOptions) =>
    apiRequest<T>(path, { ...options, method: "PATCH", body }),
  delete: <T = unknown>(path: string, options?: CallOptions) => apiRequest<T>(path, { ...options, method: "DELETE" }),
  getBlob,
};

export type ApiClient = typeof apiClient;
