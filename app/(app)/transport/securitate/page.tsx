import { CargoSecurityPage } from "@/components/transport/CargoSecurityPage";

export default function Page() {
  return <CargoSecurityPage />;
}
