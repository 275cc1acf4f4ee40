import { Router } from "../router";
import { registerAccountRoutes } from "./account";
import { registerAssistantRoutes } from "./assistant";
import { registerAuthRoutes } from "./auth";
import { registerChallengeRoutes } from "./challenge";
import { registerClientRoutes } from "./clients";
import { registerCompanyRoutes } from "./companies";
import { registerCuiRoutes } from "./cui";
import { registerInvoiceRoutes } from "./invoices";
import { registerInvoiceActionRoutes } from "./invoice-actions";
import { registerRecurringInvoiceRoutes } from "./recurring-invoices";
import { registerEfacturaRoutes } from "./efactura";
import { registerIntegrationRoutes } from "./integrations";
import { registerNotificationRoutes } from "./notifications";
import { registerPaymentRoutes } from "./payments";
import { registerPublicInvoiceRoutes } from "./public-invoices";
import { registerPresenceRoutes } from "./presence";
import { registerProductRoutes } from "./products";
import { registerRegistrationRoutes } from "./registration";
import { registerSeriesRoutes } from "./series";
import { registerSettingsRoutes } from "./settings";
import { registerTestingRoutes } from "./testing";

/** Every resource family adds its routes here, one line each. */
export function buildRouter(): Router {
  const router = new Router();
  registerAuthRoutes(router);
  registerChallengeRoutes(router);
  registerRegistrationRoutes(router);
  registerAccountRoutes(router);
  registerCompanyRoutes(router);
  registerCuiRoutes(router);
  registerNotificationRoutes(router);
  registerPresenceRoutes(router);
  registerAssistantRoutes(router);
  registerSettingsRoutes(router);
  registerSeriesRoutes(router);
  registerClientRoutes(router);
  registerProductRoutes(router);
  registerInvoiceRoutes(router);
  registerInvoiceActionRoutes(router);
  registerRecurringInvoiceRoutes(router);
  registerEfacturaRoutes(router);
  registerPaymentRoutes(router);
  registerIntegrationRoutes(router);
  registerPublicInvoiceRoutes(router);
  registerTestingRoutes(router);
  return router;
}
