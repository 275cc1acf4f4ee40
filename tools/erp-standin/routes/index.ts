import { Router } from "../router";
import { registerAccountRoutes } from "./account";
import { registerAssistantRoutes } from "./assistant";
import { registerAuthRoutes } from "./auth";
import { registerChallengeRoutes } from "./challenge";
import { registerCompanyRoutes } from "./companies";
import { registerCuiRoutes } from "./cui";
import { registerNotificationRoutes } from "./notifications";
import { registerPresenceRoutes } from "./presence";
import { registerRegistrationRoutes } from "./registration";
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
  registerTestingRoutes(router);
  return router;
}
