import { PortalLoginPage } from "@/components/portal/PortalLoginPage";

export default function Page() {
  return <PortalLoginPage />;
}
