import { FleetMaintenancePage } from "@/components/transport/upkeep/FleetMaintenancePage";

export default function Page() {
  return <FleetMaintenancePage />;
}
