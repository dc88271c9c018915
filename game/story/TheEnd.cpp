/*
 * Plays the closing scene as two sequences, with a gap between them that the smoke's journey
 * decides. Interact starts End once; it stops the clock, logs the result, opens the door and, 4 s
 * later, sets da and brings on the smoke. While da is set, OnUpdate keeps the camera on the smoke.
 * SmokePos calls StartDostig at the end of its path, and Dostig then runs the lunge, the end
 * canvas and the buttons. OnItemCreate has to collect the component references first, since both
 * sequences rely on them.
 */
#include "game/story/TheEnd.h"

#include <glm/vec3.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Platform.h"
#include "game/flow/ElapsedTime.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"
#include "game/interactables/Door02.h"

namespace game {

namespace {

// Where she ends up under the camera when she lunges, fitted to her figure and the player's eyes.
constexpr glm::vec3 kLungePosition{0.0f, -1.26f, 0.7f};
// Her arms thrown at the player: local position, then local Euler angles, joint by joint.
struct Pose {
    glm::vec3 position;
    glm::vec3 angles;
};
constexpr Pose kLeftShoulder{{-0.209f, 0.155f, 1.564f}, {20.023f, -15.845f, 149.519f}};
constexpr Pose kLeftElbow{{-0.0007534633f, 0.3589318f, 0.004016561f}, {41.187f, -3.115f, 2.833f}};
constexpr Pose kRightShoulder{{0.217f, 0.193f, 1.576f}, {123.609f, 172.097f, 49.933f}};
constexpr Pose kRightElbow{{-0.0001367495f, 0.3626984f, -0.0001526766f},
                           {12.656f, -65.31001f, -34.391f}};

// Both values are local to the parent joint, so a pose holds wherever she stands and whichever way
// she faces.
void Set(engine::GameObject& joint, const Pose& pose) {
    joint.transform().SetLocalPosition(pose.position);
    joint.transform().SetLocalEulerAngles(pose.angles);
}

}  // namespace

void TheEnd::Register(engine::TypeRegistry& r) {
    r.Class<TheEnd>("TheEnd")
        .Base<ItemInfo>()
        .Field("vorgatha", &TheEnd::vorgatha)
        .Field("doorEnd", &TheEnd::doorEnd)
        .Field("vorgathaBody", &TheEnd::vorgathaBody)
        .Field("kinematicObjectManager", &TheEnd::kinematicObjectManager)
        .Field("playerCamera", &TheEnd::playerCamera)
        .Field("mainPlayer", &TheEnd::mainPlayer)
        .Field("crosshair", &TheEnd::crosshair)
        .Field("weaponCamera", &TheEnd::weaponCamera)
        .Field("smoke", &TheEnd::smoke)
        .Field("buttonPause", &TheEnd::buttonPause)
        .Field("clipScrim", &TheEnd::clipScrim)
        .Field("clipScrimDead", &TheEnd::clipScrimDead)
        .Field("openDoor", &TheEnd::openDoor)
        .Field("bienie", &TheEnd::bienie)
        .Field("canvasTheEnd", &TheEnd::canvasTheEnd)
        .Field("canvasController", &TheEnd::canvasController)
        .Field("buttons", &TheEnd::buttons)
        .Field("textEnd", &TheEnd::textEnd)
        .Field("zamok", &TheEnd::zamok)
        .Field("леваяРукаПлечо", &TheEnd::леваяРукаПлечо)
        .Field("леваяРукаЛокоть", &TheEnd::леваяРукаЛокоть)
        .Field("праваяРукаПлечо", &TheEnd::праваяРукаПлечо)
        .Field("праваяРукаЛокоть", &TheEnd::праваяРукаЛокоть)
        .Field("ausFon", &TheEnd::ausFon)
        .Field("canvasGroupScrim", &TheEnd::canvasGroupScrim)
        .Field("noise", &TheEnd::noise)
        .Field("elapsedTime", &TheEnd::elapsedTime)
        .Op("StartDostig", &TheEnd::StartDostig)
        .Op("HandPos", &TheEnd::HandPos)
        .UsesTerm("vorgathatext")
        .UsesTerm("tobecontinued")
        .UsesTerm("tnx");
}

void TheEnd::OnItemCreate() {
    group = canvasTheEnd->GetComponent<engine::CanvasGroup>();
    vorgathaAnim = vorgatha->GetComponent<engine::Animator>();
    sys = smoke->GetComponent<engine::ParticleSystem>();
    fpc = mainPlayer->GetComponent<engine::CharacterController>();
    characterFootEffects = mainPlayer->GetComponent<engine::FootstepEffects>();
    aus = GetComponent<engine::AudioSource>();
    aus2 = vorgatha->GetComponent<engine::AudioSource>();
    // Searched for up the hierarchy, because the animator that opens this door need not sit on
    // this object itself.
    anim = gameObject().GetComponentInParent<engine::Animator>();
    cameraController = world().FindFirst<engine::CameraController>();
}

void TheEnd::OnItemStart() {
    da = false;
    canInteract = true;
}

void TheEnd::OnUpdate() {
    // Nothing in this class clears da once the scene is running, so the camera goes on facing the
    // smoke through the lunge too. She is a child of the camera by then and turns with it.
    if (da) playerCamera->transform().LookAt(smoke->transform().position());
}

bool TheEnd::CanInteract(engine::GameObject&) {
    return enabled() && canInteract;
}

void TheEnd::Interact(engine::GameObject&) {
    // Checked here as well as in CanInteract, so a direct second call cannot start End again.
    if (!canInteract) return;
    StartSequence(End());
    canInteract = false;
}

void TheEnd::StartDostig() {
    StartSequence(Dostig());
}

// Sets all four joints at once, with no blending, so the arms snap into the pose just before the
// lunge.
void TheEnd::HandPos() {
    Set(*леваяРукаПлечо, kLeftShoulder);
    Set(*леваяРукаЛокоть, kLeftElbow);
    Set(*праваяРукаПлечо, kRightShoulder);
    Set(*праваяРукаЛокоть, kRightElbow);
}

engine::Sequence TheEnd::End() {
    const std::string scene = RequireSystem<engine::SceneManager>().activeSceneName();
    // The clock stops before GetElapsedTime is read for the event, so the logged time is the final
    // one.
    elapsedTime->StopTime();
    Services(world()).analytics().LogEvent(
        engine::services::Analytics::kLevelEnd, scene,
        "Episode_Complete_(" + elapsedTime->GetElapsedTime() + ")");
    engine::Animator& behind = Require<engine::Animator>(*doorEnd);
    if (behind.GetBool("Open")) behind.SetBool("Open", false);
    Require<Door02>(*doorEnd).SetEnabled(false);
    buttonPause->SetActive(false);
    crosshair->SetActive(false);
    zamok->SetActive(false);
    ausFon->SetClip(bienie);
    ausFon->Play();
    anim->SetBool("Open", true);
    aus->SetClip(openDoor);
    aus->Play();
    // The player can still move during these 4 s while the door opens; the freeze comes after
    // them.
    co_await engine::Wait(4.0);
    da = true;
    smoke->SetActive(true);
    // Neither sequence gives the input back: the player stays frozen up to the end buttons.
    fpc->events().Raise(engine::EnableGameplayInput{false});
    characterFootEffects->SetEnabled(false);
    kinematicObjectManager->SetEnabled(false);
    canvasController->SetActive(false);
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "vorgathatext"), 10.0f);
}

engine::Sequence TheEnd::Dostig() {
    sys->Stop();
    vorgatha->SetActive(true);
    vorgatha->transform().LookAt(playerCamera->transform().position());
    vorgathaAnim->SetBool("Golova", true);
    co_await engine::Wait(2.5);
    vorgathaAnim->SetBool("Golova", false);
    HandPos();
    vorgathaBody->SetLayer(9);
    // Keeping the world position leaves her where she stood, so the LocalMove below has a distance
    // to cover. Without it she would jump as soon as she became a child of the camera.
    vorgatha->SetParent(playerCamera.get(), /*worldPositionStays=*/true);
    // Half a turn about the vertical axis makes her face back towards the camera she now hangs
    // from.
    vorgatha->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // The source sits on this object, not on her; a blend of 0 plays the scream flat, so distance
    // from the door does not weaken it.
    aus->spatialBlend = 0.0f;
    aus->SetClip(clipScrim);
    aus->Play();
    world().tweens().LocalMove(*vorgatha, kLungePosition, 0.3);
    // This fade outlasts the next wait: it ends 2.5 s from here, while the canvas comes after 1.5
    // + 1.7 = 3.2 s, so the screen overlay is complete 0.7 s earlier.
    engine::FadeAlpha(world(), *canvasGroupScrim, 1.0f, 2.5);
    noise->SetEnabled(true);
    weaponCamera->SetActive(false);
    co_await engine::Wait(1.5);
    vorgathaAnim->SetBool("Golova", true);
    if (!aus2->IsPlaying()) {
        aus2->SetClip(clipScrimDead);
        aus2->Play();
    }
    co_await engine::Wait(1.7);
    canvasTheEnd->SetActive(true);
    // Starts the canvas fully transparent, whatever alpha it was saved with, so that the loop's
    // first step of 0.02 does not show as a drop.
    group->alpha = 0.0f;
    // 50 settings from 0.02 up to just below 1, one per 0.01 s: the 51st sum is past 1 and is
    // not applied.
    float x = 0.0f;
    while (true) {
        co_await engine::Wait(0.01);
        x += 0.02f;
        if (!(x < 1.0f)) break;
        group->alpha = x;
    }
    // One text object carries the three lines in turn, for 3, 1.5 and 1.5 s, so the buttons appear
    // 6 s after the first line.
    textEnd->text = Tr(world(), "tobecontinued");
    co_await engine::Wait(3.0);
    textEnd->text = Tr(world(), "tnx");
    co_await engine::Wait(1.5);
    textEnd->text = kStudio;
    co_await engine::Wait(1.5);
    textEnd->gameObject().SetActive(false);
    for (auto& button : buttons) button->SetActive(true);
}

}  // namespace game
