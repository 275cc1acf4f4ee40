// The API module: the HTTP client, the helpers every resource object uses, and
// the resource objects. Later families add their objects beside these and are
// re-exported here.
export * from "./client";
export * from "./types";
export { buildQueryString, pathSegment, apiPath, apiLink, type QueryValue } from "./url";
export * from "./auth";
export * from "./challenge";
export * from "./company-lookup";
export * from "./search";
export * from "./assistant";
export * from "./notifications";
export * from "./presence";
export * from "./companies";
export * from "./uploads";
export * from "./settings";
export * from "./series";
export * from "./clients";
export * from "./products";
export * from "./price-lists";
export * from "./invoices";
export * from "./exchange-rates";
export * from "./dashboard";
export * from "./insights";
export * from "./projects";
export * from "./tickets";
export * from "./transport-reports";
