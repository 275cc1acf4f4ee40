import { PortalProfilePage } from "@/components/portal/PortalPages";

export default function Page() {
  return <PortalProfilePage />;
}
