import { FleetPage } from "@/components/transport/fleet/FleetPage";

export default function Page() {
  return <FleetPage />;
}
